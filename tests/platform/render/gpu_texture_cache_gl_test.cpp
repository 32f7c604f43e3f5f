#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/render/render_texture.h"
#include "platform/resources/texture.h"

namespace solar {
namespace {

// Previews come and go with their bodies: the storage of a render texture that is gone is
// given back, and a new one at a freed one's address gets storage of its own.
TEST(GpuTextureCacheGl, RenderTargetsOfGoneTexturesAreGivenBack) {
  std::string error;
  auto context = OffscreenContext::Create(16, 16, &error);
  if (!context) GTEST_SKIP() << "no OpenGL ES context: " << error;
  GpuTextureCache cache;
  auto kept = std::make_unique<RenderTexture>("Kept");
  const unsigned keptFramebuffer = cache.Framebuffer(*kept);
  std::vector<std::unique_ptr<RenderTexture>> passing;
  for (int i = 0; i < 10; ++i) {
    passing.push_back(std::make_unique<RenderTexture>("Passing"));
    EXPECT_NE(cache.Framebuffer(*passing.back()), 0u);
  }
  EXPECT_EQ(cache.RenderTargetCount(), 11u);
  passing.clear();
  auto next = std::make_unique<RenderTexture>("Next");
  EXPECT_NE(cache.Framebuffer(*next), 0u);
  EXPECT_EQ(cache.RenderTargetCount(), 2u);
  EXPECT_EQ(cache.Framebuffer(*kept), keptFramebuffer);
}

// A draw binds its pictures one by one, asking the cache for each: an upload on the way must
// leave the picture bound before it, and the framebuffer drawn into, where they were.
TEST(GpuTextureCacheGl, UploadsLeaveTheBoundPictureAndFramebufferInPlace) {
  std::string error;
  auto context = OffscreenContext::Create(16, 16, &error);
  if (!context) GTEST_SKIP() << "no OpenGL ES context: " << error;
  GpuTextureCache cache;
  Image image;
  image.width = 8;
  image.height = 4;
  image.rgba.assign(8 * 4 * 4, 200);
  const Texture picture("Picture", image);
  const RenderTexture target("Target");
  GLuint bound = 0;
  glGenTextures(1, &bound);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bound);
  glBindFramebuffer(GL_FRAMEBUFFER, context->Framebuffer());
  auto binding = [](GLenum which) {
    GLint value = 0;
    glGetIntegerv(which, &value);
    return static_cast<unsigned>(value);
  };
  const unsigned uploaded = cache.Get(picture, true);
  const unsigned colour = cache.Get(target, true);
  EXPECT_NE(uploaded, 0u);
  EXPECT_NE(colour, 0u);
  EXPECT_EQ(binding(GL_TEXTURE_BINDING_2D), bound);
  EXPECT_EQ(binding(GL_FRAMEBUFFER_BINDING), context->Framebuffer());
  glDeleteTextures(1, &bound);
}

Image Pattern(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = 255;
    }
  }
  return image;
}

// The pixels of one level of a texture, read through a framebuffer.
std::vector<uint8_t> LevelPixels(unsigned texture, int level, int width, int height) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

// A large picture decoded off the frame thread reaches the GPU over several frames, no frame
// copying much more than its share, while the small one it replaces stays shown; once it is
// shown, every row of it arrived, the last ones as well.
TEST(GpuTextureCacheGl, LargePicturesAreCopiedOverFramesAndShownWhole) {
  std::string error;
  auto context = OffscreenContext::Create(16, 16, &error);
  if (!context) GTEST_SKIP() << "no OpenGL ES context: " << error;
  constexpr int kSize = 1024;
  const Texture small("Map-Lo", Pattern(8, 8));
  Texture large("Map-Hi", kSize, kSize, [] { return std::optional<Image>(Pattern(kSize, kSize)); });
  large.SetCoarser(&small);
  GpuTextureCache cache;
  const unsigned smallId = cache.Get(large, false);
  ASSERT_NE(smallId, 0u);
  ASSERT_EQ(cache.Uploaded(large, false), &small);

  int framesCopying = 0;
  unsigned shown = smallId;
  for (int frame = 0; frame < 5000 && cache.Uploaded(large, false) != &large; ++frame) {
    cache.BeginFrame();
    shown = cache.Get(large, false);
    const uint64_t bytes = cache.UploadsThisFrame().bytes;
    EXPECT_LE(bytes, GpuTextureCache::kStagedBytesPerFrame + kSize * 4);
    if (bytes > 0) ++framesCopying;
    if (cache.Uploaded(large, false) != &large) {
      EXPECT_EQ(shown, smallId);
      // Wait for the worker rather than spinning through frames.
      if (bytes == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ASSERT_EQ(cache.Uploaded(large, false), &large);
  EXPECT_NE(shown, smallId);
  EXPECT_GE(framesCopying, 3);
  EXPECT_EQ(LevelPixels(shown, 0, kSize, kSize), Pattern(kSize, kSize).rgba);
  const std::vector<Image> levels = GpuTextureCache::MipChain(Pattern(kSize, kSize), false);
  EXPECT_EQ(LevelPixels(shown, 9, 2, 2), levels[9].rgba);
  EXPECT_EQ(LevelPixels(shown, 10, 1, 1), levels[10].rgba);
}

}  // namespace
}  // namespace solar
