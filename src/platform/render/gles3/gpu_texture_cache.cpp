#include "platform/render/gles3/gpu_texture_cache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/gl_extensions.h"
#include "platform/render/render_texture.h"
#include "platform/resources/texture.h"

namespace solar {
namespace {

// Puts back, when it goes, the texture bound to the active unit and the framebuffer bound:
// a draw may ask for a picture between binding its others and drawing, and an upload in
// between must not leave its own picture in their place.
class KeepBindings {
 public:
  KeepBindings() {
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
  }
  ~KeepBindings() {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
  }
  KeepBindings(const KeepBindings&) = delete;
  KeepBindings& operator=(const KeepBindings&) = delete;

 private:
  GLint texture_ = 0;
  GLint framebuffer_ = 0;
};

Image Halve(const Image& image) {
  Image half;
  half.width = std::max(image.width / 2, 1);
  half.height = std::max(image.height / 2, 1);
  half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            const int sx = std::min(x * 2 + dx, image.width - 1);
            const int sy = std::min(y * 2 + dy, image.height - 1);
            sum += image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4 + c];
          }
        }
        half.rgba[(static_cast<size_t>(y) * half.width + x) * 4 + c] =
            static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

// sRGB-encoded bytes to linear light, and linear light (in 4096 steps) back.
struct SrgbTables {
  float toLinear[256];
  uint8_t toSrgb[4096];
  SrgbTables() {
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      toLinear[i] =
          static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    for (int i = 0; i < 4096; ++i) {
      const double l = i / 4095.0;
      const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
      toSrgb[i] = static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
    }
  }
};

const SrgbTables& Srgb() {
  static const SrgbTables tables;
  return tables;
}

// Halves a colour picture averaging light, not its encoding, as a GPU filters sRGB textures;
// alpha is averaged as it stands.
Image HalveSrgb(const Image& image) {
  const SrgbTables& srgb = Srgb();
  Image half;
  half.width = std::max(image.width / 2, 1);
  half.height = std::max(image.height / 2, 1);
  half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      float light[3] = {0, 0, 0};
      int alpha = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int sx = std::min(x * 2 + dx, image.width - 1);
          const int sy = std::min(y * 2 + dy, image.height - 1);
          const uint8_t* p = &image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4];
          for (int c = 0; c < 3; ++c) light[c] += srgb.toLinear[p[c]];
          alpha += p[3];
        }
      }
      uint8_t* out = &half.rgba[(static_cast<size_t>(y) * half.width + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = srgb.toSrgb[std::lround(light[c] * 0.25f * 4095.0f)];
      out[3] = static_cast<uint8_t>((alpha + 2) / 4);
    }
  }
  return half;
}

}  // namespace

std::vector<Image> GpuTextureCache::MipChain(Image base, bool srgb) {
  std::vector<Image> levels;
  levels.push_back(std::move(base));
  while (levels.back().width > 1 || levels.back().height > 1) {
    levels.push_back(srgb ? HalveSrgb(levels.back()) : Halve(levels.back()));
  }
  return levels;
}

bool GpuTextureCache::IsSoftwareRenderer(std::string_view renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software"}) {
    if (renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

GpuTextureCache::GpuTextureCache(std::string_view renderer) {
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  if (renderer.empty()) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (name != nullptr) renderer = name;
  }
  // On a CPU every extra anisotropic tap costs as much as drawing the pixel again; there the
  // sharper far surfaces are not worth their price.
  const bool software = IsSoftwareRenderer(renderer);
  if (!software && HasGlExtension("GL_EXT_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
    maxAnisotropy_ = std::min(maxAnisotropy_, kMaxAnisotropy);
  }
}

GpuTextureCache::~GpuTextureCache() {
  for (auto& [key, entry] : textures_) {
    glDeleteTextures(1, &entry.id);
    DropStaging(entry);
  }
  for (auto& [texture, target] : targets_) DeleteTarget(target);
}

void GpuTextureCache::DeleteTarget(Target& target) {
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteTextures(1, &target.colour);
  glDeleteRenderbuffers(1, &target.depth);
  if (target.resolveFramebuffer != 0) {
    glDeleteFramebuffers(1, &target.resolveFramebuffer);
    glDeleteRenderbuffers(1, &target.multisampledColour);
  }
}

void GpuTextureCache::SetSamples(int samples) {
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples_ = std::clamp(samples, 1, std::max(most, 1));
}

Image GpuTextureCache::FitWithin(const Image& image, int maxSize) {
  if (image.width <= maxSize && image.height <= maxSize) return image;
  Image fitted = Halve(image);
  while (fitted.width > maxSize || fitted.height > maxSize) fitted = Halve(fitted);
  return fitted;
}

const Texture& GpuTextureCache::MemberFor(const Texture& texture, int texels) {
  const Texture* member = &texture;
  // Links only lead to smaller members; the bound guards against a loop all the same.
  for (int step = 0; step < 8; ++step) {
    const Texture* smaller = member->Coarser();
    if (smaller == nullptr || smaller->Width() < texels) break;
    member = smaller;
  }
  // A member still on its way (fetched when first wanted) draws as the family's smallest,
  // which the first download holds, until it has come.
  if (!member->Arrived()) {
    for (int step = 0; step < 8 && member->Coarser() != nullptr; ++step) member = member->Coarser();
  }
  return *member;
}

unsigned GpuTextureCache::Get(const Texture& texture, bool srgb, int texels) {
  if (texture.IsRenderTarget()) return TargetFor(static_cast<const RenderTexture&>(texture)).colour;
  const Texture& wanted = MemberFor(texture, texels);
  // Nothing of the family has come yet: the surface draws in its colour meanwhile.
  if (!wanted.Arrived()) return 0;
  const auto key = std::make_pair(&texture, srgb);
  if (!synchronous_ && uploadsThisFrame_ >= kFirstUploadsPerFrame && !textures_.contains(key)) {
    // Drawn in its material's colour for a frame or two: a frame that meets many pictures at
    // once (the system appearing) spreads their first uploads over the next frames.
    return 0;
  }
  Entry& entry = textures_[key];
  entry.lastUsed = frame_;
  entry.lastWanted = &wanted;
  Collect(entry, srgb, synchronous_);
  if (entry.member == nullptr) {
    // Something to show at once: the smallest member decodes in a moment.
    const Texture& smallest = MemberFor(texture, 0);
    Replace(entry, synchronous_ ? wanted : smallest, srgb);
    ++uploadsThisFrame_;
  }
  const bool tooSmall = entry.member->Width() < wanted.Width();
  if (!tooSmall) entry.tooSmallSince = 0;
  if (tooSmall && entry.tooSmallSince == 0) entry.tooSmallSince = frame_;
  if (entry.member == &wanted) {
    entry.lastNeeded = frame_;
  } else if (tooSmall ? synchronous_ || frame_ - entry.tooSmallSince >= kGrowFrames
                      : frame_ - entry.lastNeeded > kShrinkFrames) {
    // Too small for what the draws have shown for a moment (not a body passing through the
    // camera while the system is placed), or larger than any draw has needed for a while
    // (the camera has moved away).
    Fetch(entry, wanted, srgb);
  }
  return entry.id;
}

void GpuTextureCache::Fetch(Entry& entry, const Texture& member, bool srgb) {
  if (entry.decoding && entry.decoding->member == &member) return;
  if (entry.staging && entry.staging->member == &member) return;
  Texture::Decoder decode = member.DecoderCopy();
  if (synchronous_ || !decode || !BackgroundJobs::Threaded()) {
    entry.decoding.reset();
    Replace(entry, member, srgb);
    return;
  }
  // A decode of another member under way is left to finish; its result is then dropped.
  auto decoding = std::make_shared<Decoding>();
  decoding->member = &member;
  entry.decoding = decoding;
  std::unique_ptr<BackgroundJobs>& jobs =
      std::chrono::steady_clock::now() - made_ < kStartTime ? startJobs_ : jobs_;
  if (!jobs) {
    jobs = std::make_unique<BackgroundJobs>(
        2, &jobs == &startJobs_ ? 0 : BackgroundJobs::kWorkerNiceness);
  }
  // The mipmaps are made there too: on a software renderer the driver's own take as long as
  // decoding.
  jobs->Run([decoding, decode = std::move(decode), srgb, maxSize = maxTextureSize_] {
    std::optional<Image> image = decode();
    if (image && !image->Empty() &&
        image->rgba.size() >= static_cast<size_t>(image->width) * image->height * 4) {
      decoding->levels = MipChain(FitWithin(*image, maxSize), srgb);
    }
    decoding->done.store(true, std::memory_order_release);
  });
}

void GpuTextureCache::Collect(Entry& entry, bool srgb, bool wait) {
  if (!entry.decoding) return;
  Decoding& decoding = *entry.decoding;
  if (!decoding.done.load(std::memory_order_acquire)) {
    if (!wait) return;
    // Asleep rather than spinning, so that a worker of lower priority on the same core runs.
    while (!decoding.done.load(std::memory_order_acquire)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Copying a large picture to the GPU takes a while too: a few a frame.
  if (!wait && collectsThisFrame_ >= kCollectsPerFrame) return;
  ++collectsThisFrame_;
  const Texture& member = *decoding.member;
  std::vector<Image> levels = std::move(decoding.levels);
  entry.decoding.reset();
  // A picture that did not decode leaves the one shown in place; so does one that is larger
  // than the draws want by now (a body that passed close by while the system was placed).
  if (levels.empty()) return;
  if (entry.lastWanted != nullptr && member.Width() > entry.lastWanted->Width()) return;
  BeginStaging(entry, member, std::move(levels), srgb);
  Stage(entry, wait);
}

void GpuTextureCache::BeginStaging(Entry& entry, const Texture& member, std::vector<Image> levels,
                                   bool srgb) {
  DropStaging(entry);
  const KeepBindings kept;
  auto staging = std::make_unique<Staging>();
  staging->member = &member;
  glGenTextures(1, &staging->id);
  glBindTexture(GL_TEXTURE_2D, staging->id);
  glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(levels.size()),
                 srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, levels.front().width, levels.front().height);
  SetSampling();
  staging->levels = std::move(levels);
  staging->madeIn = frame_;
  entry.staging = std::move(staging);
  ++uploads_.stagingStorage;
}

void GpuTextureCache::Stage(Entry& entry, bool whole) {
  Staging& staging = *entry.staging;
  if (!whole && staging.madeIn == frame_) return;
  {
    const KeepBindings kept;
    glBindTexture(GL_TEXTURE_2D, staging.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    while (staging.level < staging.levels.size() &&
           (whole || stagedThisFrame_ < kStagedBytesPerFrame)) {
      Image& image = staging.levels[staging.level];
      const size_t rowBytes = static_cast<size_t>(image.width) * 4;
      const size_t left = whole ? SIZE_MAX : kStagedBytesPerFrame - stagedThisFrame_;
      const int rows = std::clamp(static_cast<int>(std::min<size_t>(left / rowBytes, INT32_MAX)), 1,
                                  image.height - staging.row);
      glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(staging.level), 0, staging.row, image.width,
                      rows, GL_RGBA, GL_UNSIGNED_BYTE,
                      image.rgba.data() + static_cast<size_t>(staging.row) * rowBytes);
      const size_t copied = rowBytes * static_cast<size_t>(rows);
      stagedThisFrame_ += copied;
      uploads_.bytes += copied;
      staging.row += rows;
      if (staging.row == image.height) {
        image = Image{};
        ++staging.level;
        staging.row = 0;
      }
    }
  }
  if (staging.level < staging.levels.size()) return;
  const std::unique_ptr<Staging> done = std::move(entry.staging);
  // The draws may have moved away meanwhile: a picture larger than they want is not shown.
  if (entry.lastWanted != nullptr && done->member->Width() > entry.lastWanted->Width()) {
    glDeleteTextures(1, &done->id);
    ++deletions_;
    return;
  }
  Install(entry, *done->member, done->id);
}

void GpuTextureCache::DropStaging(Entry& entry) {
  if (!entry.staging) return;
  glDeleteTextures(1, &entry.staging->id);
  ++deletions_;
  entry.staging.reset();
}

const Texture* GpuTextureCache::Uploaded(const Texture& texture, bool srgb) const {
  auto found = textures_.find({&texture, srgb});
  return found == textures_.end() ? nullptr : found->second.member;
}

void GpuTextureCache::Replace(Entry& entry, const Texture& member, bool srgb) {
  const unsigned id = Upload(member, srgb);
  // A member that does not decode keeps what is shown; with nothing shown, it is remembered
  // as uploaded (drawing the material's colour) rather than tried again every frame.
  if (id == 0 && entry.member != nullptr) return;
  Install(entry, member, id);
  uploads_.bytes += entry.bytes;
}

void GpuTextureCache::Install(Entry& entry, const Texture& member, unsigned id) {
  Release(entry);
  entry.id = id;
  entry.member = &member;
  entry.lastNeeded = frame_;
  // Four bytes a texel, and a third more for the smaller mipmap levels.
  entry.bytes = id == 0 ? 0
                        : static_cast<size_t>(member.Width()) *
                              static_cast<size_t>(member.Height()) * 4 * 4 / 3;
  uploadedBytes_ += entry.bytes;
  if (id != 0) ++uploads_.pictures;
}

void GpuTextureCache::SetSynchronous(bool synchronous) {
  synchronous_ = synchronous;
}

void GpuTextureCache::Release(Entry& entry) {
  if (entry.id != 0) {
    glDeleteTextures(1, &entry.id);
    ++deletions_;
  }
  uploadedBytes_ -= entry.bytes;
  entry.id = 0;
  entry.bytes = 0;
  entry.member = nullptr;
}

void GpuTextureCache::BeginFrame() {
  ++frame_;
  uploadsThisFrame_ = 0;
  collectsThisFrame_ = 0;
  stagedThisFrame_ = 0;
  uploads_ = {};
  for (auto it = textures_.begin(); it != textures_.end();) {
    Collect(it->second, it->first.second, synchronous_);
    if (it->second.staging) Stage(it->second, synchronous_);
    if (frame_ - it->second.lastUsed > kIdleFrames) {
      Release(it->second);
      DropStaging(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

unsigned GpuTextureCache::Upload(const Texture& texture, bool srgb) const {
  const unsigned id = UploadImage(texture.Pixels(), srgb);
  // The GPU holds the picture now; a store texture decodes again should it be needed.
  texture.ReleasePixels();
  return id;
}

unsigned GpuTextureCache::UploadImage(const Image& source, bool srgb) const {
  if (source.Empty() ||
      source.rgba.size() < static_cast<size_t>(source.width) * source.height * 4) {
    return 0;
  }
  const bool tooLarge = source.width > maxTextureSize_ || source.height > maxTextureSize_;
  const Image fitted = tooLarge ? FitWithin(source, maxTextureSize_) : Image{};
  const Image& image = tooLarge ? fitted : source;

  const KeepBindings kept;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.width, image.height, 0,
               GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  SetSampling();
  return id;
}

void GpuTextureCache::SetSampling() const {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Longitude wraps round a sphere; latitude stops at the poles.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (maxAnisotropy_ > 1.0f) {
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy_);
  }
}

void GpuTextureCache::ReleaseGoneTargets() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    Target& target = it->second;
    if (!target.lifetime.expired()) {
      ++it;
      continue;
    }
    DeleteTarget(target);
    ++deletions_;
    it = targets_.erase(it);
  }
}

GpuTextureCache::Target& GpuTextureCache::TargetFor(const RenderTexture& texture) {
  if (auto found = targets_.find(&texture);
      found != targets_.end() && !found->second.lifetime.expired()) {
    return found->second;
  }
  // Only a new render texture can add storage, so this is where the storage of those that are
  // gone (a new one may have taken an old one's address) is given back.
  ReleaseGoneTargets();
  const KeepBindings kept;
  ++uploads_.renderTargets;
  Target& target = targets_[&texture];
  target.lifetime = texture.Lifetime();
  glGenTextures(1, &target.colour);
  glBindTexture(GL_TEXTURE_2D, target.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLsizei samples = samples_ > 1 ? samples_ : 0;
  glGenRenderbuffers(1, &target.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT16, texture.Width(),
                                   texture.Height());
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  if (samples > 0) {
    glGenRenderbuffers(1, &target.multisampledColour);
    glBindRenderbuffer(GL_RENDERBUFFER, target.multisampledColour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, texture.Width(),
                                     texture.Height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              target.multisampledColour);
    glGenFramebuffers(1, &target.resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.resolveFramebuffer);
  }
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colour, 0);
  if (samples == 0) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  }
  return target;
}

unsigned GpuTextureCache::Framebuffer(const RenderTexture& target) {
  return TargetFor(target).framebuffer;
}

void GpuTextureCache::Resolve(const RenderTexture& texture) {
  const Target& target = TargetFor(texture);
  if (target.resolveFramebuffer == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolveFramebuffer);
  glBlitFramebuffer(0, 0, texture.Width(), texture.Height(), 0, 0, texture.Width(),
                    texture.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace solar
