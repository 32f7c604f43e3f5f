#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/render/render_texture.h"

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

}  // namespace
}  // namespace solar
