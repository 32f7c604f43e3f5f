#pragma once

#include <string>
#include <utility>

#include "platform/resources/image.h"

namespace solar {

// A picture that materials and raw images draw. Loaded textures are assets: they live for the
// whole program and are shared by pointer. The renderer uploads each one once.
class Texture {
 public:
  Texture() = default;
  Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}
  virtual ~Texture() = default;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  virtual int Width() const { return image_.width; }
  virtual int Height() const { return image_.height; }
  // The CPU pixels; empty for a render texture, whose pixels live on the GPU.
  const Image& Pixels() const { return image_; }

  // A render texture is drawn into by a camera rather than loaded.
  virtual bool IsRenderTarget() const { return false; }

 private:
  std::string name_;
  Image image_;
};

}  // namespace solar
