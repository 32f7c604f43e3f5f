#include "platform/render/gles3/gpu_texture_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/texture.h"

namespace solar {
namespace {

Image Checker(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
      image.rgba.insert(image.rgba.end(), {v, v, v, 255});
    }
  }
  return image;
}

struct FitCase {
  std::string name;
  int width, height, maxSize;
  int fittedWidth, fittedHeight;
};

class TextureFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextureFitTest, HalvesUntilBothSidesFit) {
  const FitCase& c = GetParam();
  const Image fitted = GpuTextureCache::FitWithin(Checker(c.width, c.height), c.maxSize);
  EXPECT_EQ(fitted.width, c.fittedWidth);
  EXPECT_EQ(fitted.height, c.fittedHeight);
  ASSERT_EQ(fitted.rgba.size(), static_cast<size_t>(c.fittedWidth) * c.fittedHeight * 4);
  if (c.fittedWidth < c.width && c.fittedHeight < c.height) {
    // Averaged, not sampled: a fine checker board turns grey.
    EXPECT_NEAR(fitted.rgba[0], 128, 1);
  }
}

const FitCase kFitCases[] = {
    {"AlreadySmallEnough", 64, 32, 64, 64, 32},
    {"WideMap", 4096, 2048, 2048, 2048, 1024},
    {"FarTooLarge", 4096, 2048, 1000, 512, 256},
    {"OddSizesRoundDown", 1025, 513, 1024, 512, 256},
    {"TallStripKeepsOnePixel", 2, 9000, 4096, 1, 2250},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextureFitTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& row) { return row.param.name; });

struct MemberCase {
  std::string name;
  int texels;
  const char* member;
};

class TextureMemberTest : public ::testing::TestWithParam<MemberCase> {};

// The smallest member that still has the texels the draw can show, never more than the
// texture a body is dressed with.
TEST_P(TextureMemberTest, TakesTheSmallestMemberWideEnough) {
  const Texture lo("Earth-Lo", Checker(256, 128));
  Texture hi("Earth-Hi", Checker(2048, 1024));
  Texture midway("Earth-Mi", Checker(1024, 512));
  midway.SetCoarser(&lo);
  hi.SetCoarser(&midway);
  EXPECT_EQ(GpuTextureCache::MemberFor(hi, GetParam().texels).Name(), GetParam().member);
}

const MemberCase kMemberCases[] = {
    {"PointTakesTheSmallest", 0, "Earth-Lo"},
    {"SmallDiscTakesTheSmallest", 256, "Earth-Lo"},
    {"JustOverTakesTheMiddle", 257, "Earth-Mi"},
    {"LargeDiscTakesTheDressedOne", 1025, "Earth-Hi"},
    {"NoMoreThanTheDressedOne", GpuTextureCache::kAnySize, "Earth-Hi"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextureMemberTest, ::testing::ValuesIn(kMemberCases),
                         [](const auto& row) { return row.param.name; });

// Levels halve down to one texel, as GL's do (5 x 3, 2 x 1, 1 x 1).
TEST(MipChainTest, HalvesDownToOneTexel) {
  const std::vector<Image> levels = GpuTextureCache::MipChain(Checker(5, 3), false);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[1].width, 2);
  EXPECT_EQ(levels[1].height, 1);
  EXPECT_EQ(levels[2].width, 1);
  EXPECT_EQ(levels[2].height, 1);
  EXPECT_EQ(levels[2].rgba.size(), 4u);
}

// Black and white texels average to half the light: 188 in sRGB, 128 as plain data. Alpha is
// averaged as it stands.
TEST(MipChainTest, AveragesColourInLinearLightAndDataAsItStands) {
  const std::vector<Image> colour = GpuTextureCache::MipChain(Checker(2, 2), true);
  const std::vector<Image> data = GpuTextureCache::MipChain(Checker(2, 2), false);
  ASSERT_EQ(colour.size(), 2u);
  ASSERT_EQ(data.size(), 2u);
  EXPECT_NEAR(colour[1].rgba[0], 188, 1);
  EXPECT_EQ(colour[1].rgba[3], 255);
  EXPECT_NEAR(data[1].rgba[0], 128, 1);
}

}  // namespace
}  // namespace solar
