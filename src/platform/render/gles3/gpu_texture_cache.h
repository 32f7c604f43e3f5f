#pragma once

#include <map>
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
  // The framebuffer that draws into the render texture: RGBA8 with 16-bit depth, multisampled
  // when SetSamples asked for it; Resolve() then brings the picture into the texture.
  unsigned Framebuffer(const RenderTexture& target);
  void Resolve(const RenderTexture& target);
  // Samples per pixel of render textures made from now on, at most as many as the device has.
  void SetSamples(int samples);

  int MaxTextureSize() const { return maxTextureSize_; }
  // Halves the picture (2x2 box) until neither side exceeds maxSize.
  static Image FitWithin(const Image& image, int maxSize);

 private:
  struct Target {
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depth = 0;
    // Multisampled: the framebuffer drawn into holds these, and the texture's own resolves.
    unsigned resolveFramebuffer = 0;
    unsigned multisampledColour = 0;
  };
  unsigned Upload(const Texture& texture, bool srgb) const;
  Target& TargetFor(const RenderTexture& target);

  int maxTextureSize_ = 2048;
  float maxAnisotropy_ = 0.0f;
  int samples_ = 1;
  std::map<std::pair<const Texture*, bool>, unsigned> textures_;
  std::map<const RenderTexture*, Target> targets_;
};

}  // namespace solar
