#include <gtest/gtest.h>

#include <memory>
#include <string>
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

}  // namespace
}  // namespace solar
