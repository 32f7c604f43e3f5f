#include "platform/render/star_catalog.h"

#include <gtest/gtest.h>

#include <string>

namespace solar {
namespace {

TEST(StarCatalogTest, ReadsOneStarPerLineAndSkipsWhatIsNotAStar) {
  const std::string text =
      "# x y z mag r g b\n"
      "0 0 2 -1.46 0.8 0.9 1\r\n"
      "\n"
      "   \t\n"
      "1 0 0 0.03\n"          // too few numbers
      "1 0 0 bright 1 1 1\n"  // not a number
      "0 0 0 1.0 1 1 1\n"     // no direction
      "  0 3 4 5.5 1 0.5 0.25\n"
      "0 1 0 nan 1 1 1\n";
  const auto stars = StarCatalog::Parse(text);
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_EQ(stars[0].direction, Vec3(0, 0, 1));
  EXPECT_FLOAT_EQ(stars[0].magnitude, -1.46f);
  EXPECT_EQ(stars[0].color, Color(0.8f, 0.9f, 1.0f));
  EXPECT_EQ(stars[1].direction, Vec3(0, 0.6f, 0.8f));
  EXPECT_FLOAT_EQ(stars[1].magnitude, 5.5f);
}

TEST(StarCatalogTest, ProceduralSkyRepeatsAndHasMoreFaintStarsThanBright) {
  const auto sky = StarCatalog::Procedural(3000, 7);
  const auto again = StarCatalog::Procedural(3000, 7);
  const auto other = StarCatalog::Procedural(3000, 8);
  ASSERT_EQ(sky.size(), 3000u);
  int faint = 0, bright = 0, north = 0;
  for (size_t i = 0; i < sky.size(); ++i) {
    EXPECT_NEAR(sky[i].direction.Length(), 1.0f, 1e-4f);
    EXPECT_EQ(sky[i].direction, again[i].direction);
    if (i > 0) {
      EXPECT_LE(sky[i - 1].magnitude, sky[i].magnitude) << "brightest first";
    }
    faint += sky[i].magnitude > 5.0f;
    bright += sky[i].magnitude < 2.0f;
    north += sky[i].direction.y > 0.0f;
  }
  EXPECT_GT(faint, bright * 10);
  EXPECT_GT(bright, 0);
  // Spread over the whole sky, not bunched in one half.
  EXPECT_NEAR(north, 1500, 150);
  EXPECT_FALSE(sky[0].direction == other[0].direction && sky[1].direction == other[1].direction);
}

TEST(StarCatalogTest, BrighterStarsAreLargerAndBrighterPoints) {
  float previousSize = 1e9f, previousBrightness = 1e9f;
  for (float magnitude : {-1.5f, 0.0f, 2.0f, 4.0f, 6.5f}) {
    EXPECT_LE(StarCatalog::PointSize(magnitude), previousSize);
    // Faint stars differ in brightness too, not only the bright ones.
    EXPECT_LT(StarCatalog::Brightness(magnitude), previousBrightness) << magnitude;
    EXPECT_GE(StarCatalog::PointSize(magnitude), 1.0f) << "every star stays visible";
    EXPECT_GT(StarCatalog::Brightness(magnitude), 0.0f);
    previousSize = StarCatalog::PointSize(magnitude);
    previousBrightness = StarCatalog::Brightness(magnitude);
  }
  EXPECT_GT(StarCatalog::PointSize(-1.5f), StarCatalog::PointSize(6.5f));
}

}  // namespace
}  // namespace solar
