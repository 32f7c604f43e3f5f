#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/resources/image.h"

namespace solar {

class Texture;
class RenderTexture;

// GL textures of the pictures drawn so far, each uploaded once with mipmaps (and anisotropic
// filtering, at most kMaxAnisotropy, where a GPU has it: never on a software renderer), and
// the framebuffers of render textures. A picture larger than the device takes is halved until
// it fits.
class GpuTextureCache {
 public:
  // Beyond 4x the sharper far surfaces are hard to see and the extra taps cost a phone dearly.
  static constexpr float kMaxAnisotropy = 4.0f;

  GpuTextureCache();
  ~GpuTextureCache();

  static constexpr int kAnySize = 1 << 30;
  // A texture that no draw has asked for in this many frames is let go; one kept larger than
  // its draws asked for that long is uploaded again at the size they ask for.
  static constexpr uint64_t kIdleFrames = 600;

  // srgb: the picture holds colour (decoded to linear when sampled) rather than data such as a
  // normal map. texels: how many texels along the width the draw can show; the smallest
  // member of the texture's family that has them is uploaded (the texture itself at most).
  // A render texture gives its colour attachment.
  unsigned Get(const Texture& texture, bool srgb, int texels = kAnySize);
  // Starts a frame: lets go of what has not been drawn for a while.
  void BeginFrame();
  // The family member now uploaded for the texture, or null when none is.
  const Texture* Uploaded(const Texture& texture, bool srgb) const;
  // Bytes the uploaded pictures take on the GPU, mipmaps included.
  size_t UploadedBytes() const { return uploadedBytes_; }
  // The member of texture's family that a draw showing texels along the width needs.
  static const Texture& MemberFor(const Texture& texture, int texels);
  // The framebuffer that draws into the render texture: RGBA8 with 16-bit depth, multisampled
  // when SetSamples asked for it; Resolve() then brings the picture into the texture.
  unsigned Framebuffer(const RenderTexture& target);
  void Resolve(const RenderTexture& target);
  // Samples per pixel of render textures made from now on, at most as many as the device has.
  void SetSamples(int samples);

  int MaxTextureSize() const { return maxTextureSize_; }
  // Anisotropy set on uploaded textures; 0 when off.
  float Anisotropy() const { return maxAnisotropy_; }
  // Mesa's llvmpipe and softpipe, SwiftShader and their kind, by the GL_RENDERER text.
  static bool IsSoftwareRenderer(std::string_view renderer);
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
    std::weak_ptr<const void> lifetime;
  };
  struct Entry {
    unsigned id = 0;
    const Texture* member = nullptr;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    // Last frame a draw needed the member that is uploaded (not a smaller one).
    uint64_t lastNeeded = 0;
  };
  unsigned Upload(const Texture& texture, bool srgb) const;
  void Replace(Entry& entry, const Texture& member, bool srgb);
  void Release(Entry& entry);
  Target& TargetFor(const RenderTexture& target);
  // Frees the storage of render textures that are gone.
  void ReleaseGoneTargets();
  static void DeleteTarget(Target& target);

  int maxTextureSize_ = 2048;
  float maxAnisotropy_ = 0.0f;
  int samples_ = 1;
  std::map<std::pair<const Texture*, bool>, Entry> textures_;
  uint64_t frame_ = 0;
  size_t uploadedBytes_ = 0;
  std::map<const RenderTexture*, Target> targets_;
};

}  // namespace solar
