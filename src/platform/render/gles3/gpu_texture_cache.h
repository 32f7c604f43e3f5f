#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/background_jobs.h"
#include "platform/resources/image.h"

namespace solar {

class Texture;
class RenderTexture;

// GL textures of the pictures drawn so far, each uploaded with mipmaps (and anisotropic
// filtering, at most kMaxAnisotropy, where a GPU has it: never on a software renderer), and
// the framebuffers of render textures. A picture larger than the device takes is halved until
// it fits.
//
// A texture of a family is uploaded at the size its draws can show. Its smallest member is
// decoded at once, so that a surface never shows without its picture; a larger member is
// decoded off the frame thread (where there are threads), copied to the GPU a few rows a frame
// and takes its place when all of it is there, so that a body coming close costs no frame its
// decoding nor the copy of a whole large picture.
class GpuTextureCache {
 public:
  // Beyond 4x the sharper far surfaces are hard to see and the extra taps cost a phone dearly.
  static constexpr float kMaxAnisotropy = 4.0f;

  // renderer: the device's name (GL_RENDERER where empty), which tells a software renderer.
  explicit GpuTextureCache(std::string_view renderer = {});
  ~GpuTextureCache();

  static constexpr int kAnySize = 1 << 30;
  // A texture that no draw has asked for in this many frames is let go.
  static constexpr uint64_t kIdleFrames = 600;
  // One kept larger than its draws have asked for in this many frames is uploaded again at the
  // size they ask for.
  static constexpr uint64_t kShrinkFrames = 120;
  // One too small for its draws for this many frames in a row is uploaded larger.
  static constexpr uint64_t kGrowFrames = 15;
  // Pictures met for the first time that one frame uploads; the others wait for the next.
  static constexpr int kFirstUploadsPerFrame = 4;
  // Pictures decoded off the frame thread that one frame starts to upload; the others wait.
  static constexpr int kCollectsPerFrame = 2;
  // Pictures asked for in this first part of the cache's life, while the program starts and
  // the first view settles, are decoded at the frame thread's own priority rather than below
  // it: on a core shared with the frame thread a niced worker gets about a tenth of it, and
  // the first view's large pictures (the sky map) then came in over the next second, each
  // drawing bands of the sky again when it came.
  static constexpr std::chrono::milliseconds kStartTime{600};
  // Bytes of decoded pictures that one frame copies to the GPU. A large picture and its
  // mipmaps are copied a few rows at a time over several frames, the one shown meanwhile
  // staying in place until every level is there: on a software renderer a whole 2048-texel
  // map copied at once takes about a frame's time.
  static constexpr size_t kStagedBytesPerFrame = size_t{2} << 20;

  // srgb: the picture holds colour (decoded to linear when sampled) rather than data such as a
  // normal map. texels: how many texels along the width the draw can show; the smallest
  // member of the texture's family that has them is uploaded (the texture itself at most).
  // A render texture gives its colour attachment.
  unsigned Get(const Texture& texture, bool srgb, int texels = kAnySize);
  // Starts a frame: uploads what has been decoded meanwhile, lets go of what has not been
  // drawn for a while.
  void BeginFrame();
  // Decode on the frame thread and wait for decodes under way, so that every draw shows the
  // picture it asks for (the last frame of a run that is written to a file).
  void SetSynchronous(bool synchronous);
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

  // What the frame since BeginFrame has put on the GPU.
  struct Uploads {
    uint64_t pictures = 0;
    uint64_t bytes = 0;  // mipmaps included
    uint64_t renderTargets = 0;
    // Storage made for pictures to be copied over the next frames: a software renderer clears
    // it as it makes it, a few milliseconds for a large one.
    uint64_t stagingStorage = 0;
    // Whether the frame did work that takes milliseconds on a software renderer (made
    // storage, decoded a picture, or showed one for the first time, which its first draws pay
    // for): work that can wait a frame is better left for the next.
    bool Heavy() const { return pictures > 0 || stagingStorage > 0; }
  };
  const Uploads& UploadsThisFrame() const { return uploads_; }

  // Textures deleted so far: GL unbinds a deleted texture, and a new one may take its name, so
  // whoever remembers what is bound forgets it when this changes.
  uint64_t Deletions() const { return deletions_; }
  // Render textures that have storage on the GPU now.
  size_t RenderTargetCount() const { return targets_.size(); }
  int MaxTextureSize() const { return maxTextureSize_; }
  // Anisotropy set on uploaded textures; 0 when off.
  float Anisotropy() const { return maxAnisotropy_; }
  // Mesa's llvmpipe and softpipe, SwiftShader and their kind, by the GL_RENDERER text.
  static bool IsSoftwareRenderer(std::string_view renderer);
  // Halves the picture (2x2 box) until neither side exceeds maxSize.
  static Image FitWithin(const Image& image, int maxSize);
  // The picture and its halvings down to 1 x 1, as GL's mipmap levels; a colour picture
  // (srgb) is averaged in linear light.
  static std::vector<Image> MipChain(Image base, bool srgb);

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
  // A picture being decoded on a worker.
  struct Decoding {
    const Texture* member = nullptr;
    // The mipmap levels, largest first; empty when the picture did not decode.
    std::vector<Image> levels;
    std::atomic<bool> done{false};
  };
  // A decoded picture being copied to the GPU over frames, into a texture not yet shown.
  struct Staging {
    const Texture* member = nullptr;
    std::vector<Image> levels;  // largest first; each let go once copied
    unsigned id = 0;
    size_t level = 0;  // the level being copied, and its first row not yet copied
    int row = 0;
    // The frame its storage was made in, which copies nothing more unless it must.
    uint64_t madeIn = 0;
  };
  struct Entry {
    unsigned id = 0;
    const Texture* member = nullptr;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    // Last frame a draw needed the member that is uploaded (not a smaller one).
    uint64_t lastNeeded = 0;
    // The member the last draw asked for.
    const Texture* lastWanted = nullptr;
    // First frame of the current run of frames in which the upload was too small; 0: none.
    uint64_t tooSmallSince = 0;
    std::shared_ptr<Decoding> decoding;
    std::unique_ptr<Staging> staging;
  };
  unsigned Upload(const Texture& texture, bool srgb) const;
  unsigned UploadImage(const Image& image, bool srgb) const;
  // Makes the texture that a staged picture's levels are copied into.
  void BeginStaging(Entry& entry, const Texture& member, std::vector<Image> levels, bool srgb);
  // Copies rows of the staged levels within what is left of the frame's bytes (all of them
  // when whole), and shows the picture once every level is there.
  void Stage(Entry& entry, bool whole);
  void DropStaging(Entry& entry);
  // Filtering and wrapping of the bound texture.
  void SetSampling() const;
  void Replace(Entry& entry, const Texture& member, bool srgb);
  // Decodes member on a worker to replace the entry's picture; at once where that cannot be.
  void Fetch(Entry& entry, const Texture& member, bool srgb);
  // Puts a finished decode in place; with wait, waits for one under way.
  void Collect(Entry& entry, bool srgb, bool wait);
  void Install(Entry& entry, const Texture& member, unsigned id);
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
  uint64_t deletions_ = 0;
  bool synchronous_ = false;
  int uploadsThisFrame_ = 0;
  int collectsThisFrame_ = 0;
  size_t stagedThisFrame_ = 0;
  Uploads uploads_;
  std::map<const RenderTexture*, Target> targets_;
  const std::chrono::steady_clock::time_point made_ = std::chrono::steady_clock::now();
  // Destroyed first: wait for the decodes under way, whose files belong to the store.
  std::unique_ptr<BackgroundJobs> jobs_;
  std::unique_ptr<BackgroundJobs> startJobs_;
};

}  // namespace solar
