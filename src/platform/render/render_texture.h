#pragma once

#include <memory>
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
  // Expires when this render texture goes, so that whoever keeps GPU storage for it can tell,
  // even when a new one takes its address.
  std::weak_ptr<const void> Lifetime() const { return alive_; }

 private:
  int width_;
  int height_;
  std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

}  // namespace solar
