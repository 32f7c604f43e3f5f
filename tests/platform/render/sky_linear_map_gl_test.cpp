#include "platform/render/gles3/sky_linear_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/resources/texture.h"

namespace solar {
namespace {

float SrgbToLinear(uint8_t value) {
  const float c = static_cast<float>(value) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Each texel of the linear map is its own texel of the map, decoded and scaled: none taken
// from a neighbour (a map of other sizes than the target, or a half-texel shift, would), and
// a new member or scale makes it anew.
TEST(SkyLinearMapGl, EachTexelIsItsMapTexelDecodedAndScaled) {
  std::string error;
  auto context = OffscreenContext::Create(16, 16, &error);
  if (!context) GTEST_SKIP() << "no OpenGL ES context: " << error;
  SkyLinearMap linear;
  if (!linear.Initialize()) GTEST_SKIP() << "the device draws into no half floats";
  GpuTextureCache cache;
  auto speckled = [](int width, int height, uint32_t seed) {
    Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
      seed = seed * 1664525u + 1013904223u;
      image.rgba.insert(image.rgba.end(),
                        {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                         static_cast<uint8_t>(seed >> 8), 255});
    }
    return image;
  };
  const struct {
    int width, height;
    Color scale;
  } kCases[] = {{8, 4, Color(0.35f, 0.35f, 0.35f)}, {5, 3, Color(1.0f, 0.5f, 0.25f)}};
  // Pictures live as long as the cache that knows them by their address.
  std::vector<std::unique_ptr<Texture>> maps;
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const Image image = speckled(c.width, c.height, static_cast<uint32_t>(c.width));
    maps.push_back(std::make_unique<Texture>("Map", image));
    const Texture& map = *maps.back();
    const unsigned mapId = cache.Get(map, true);
    ASSERT_NE(mapId, 0u);
    bool made = false;
    const unsigned id = linear.Get(mapId, map, c.scale, &made);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(made);
    linear.Get(mapId, map, c.scale, &made);
    EXPECT_FALSE(made) << "the same member and scale keep it";

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    std::vector<float> texels(static_cast<size_t>(c.width * c.height * 4));
    glReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_FLOAT, texels.data());
    glDeleteFramebuffers(1, &framebuffer);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int wrong = 0;
    for (size_t i = 0; i < texels.size(); ++i) {
      if (i % 4 == 3) continue;
      const float scale = i % 4 == 0 ? c.scale.r : i % 4 == 1 ? c.scale.g : c.scale.b;
      const float expected = SrgbToLinear(image.rgba[i]) * scale;
      // Half floats hold a part in two thousand; a software sampler's decode is a fit to the
      // curve, off by up to a few parts in a hundred (llvmpipe's), far less than a neighbour.
      wrong += std::abs(texels[i] - expected) > 3e-2f * expected + 1e-4f;
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace solar
