#pragma once

#include <string>
#include <utility>

#include "platform/resources/texture.h"

namespace solar {

// A texture that a camera draws into: RGBA8 colour with a 16-bit depth buffer. Its pixels live
// on the GPU only.
class RenderTexture : public Texture {
 public:
  static constexpr int kDefaultSize = 256;

  explicit RenderTexture(std::string name, int width = kDefaultSize, int height = kDefaultSize)
      : width_(width), height_(height) {
    SetName(std::move(name));
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool IsRenderTarget() const override { return true; }

 private:
  int width_;
  int height_;
};

}  // namespace solar
