#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <utility>

#include "platform/resources/image.h"

namespace solar {

class Texture;
class RenderTexture;

// GL textures of the pictures drawn so far, each uploaded once with mipmaps (and anisotropic
// filtering where the device has it), and the framebuffers of render textures. A picture
// larger than the device takes is halved until it fits.
class GpuTextureCache {
 public:
  GpuTextureCache();
  ~GpuTextureCache();

  // srgb: the picture holds colour (decoded to linear when sampled) rather than data such as a
  // normal map. A render texture gives its colour attachment.
  unsigned Get(const Texture& texture, bool srgb);
  // The framebuffer that draws into the render texture: RGBA8 with 16-bit depth.
  unsigned Framebuffer(const RenderTexture& target);

  // Render textures that have storage on the GPU now.
  size_t RenderTargetCount() const { return targets_.size(); }
  int MaxTextureSize() const { return maxTextureSize_; }
  // Halves the picture (2x2 box) until neither side exceeds maxSize.
  static Image FitWithin(const Image& image, int maxSize);

 private:
  struct Target {
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depth = 0;
    std::weak_ptr<const void> lifetime;
  };
  unsigned Upload(const Texture& texture, bool srgb) const;
  Target& TargetFor(const RenderTexture& target);
  // Frees the storage of render textures that are gone.
  void ReleaseGoneTargets();

  int maxTextureSize_ = 2048;
  float maxAnisotropy_ = 0.0f;
  std::map<std::pair<const Texture*, bool>, unsigned> textures_;
  std::map<const RenderTexture*, Target> targets_;
};

}  // namespace solar
