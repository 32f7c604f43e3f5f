/*
 * Paints small globes and discs and checks them by sampling pixels. The globe tests use a
 * two-coloured map, so that colour tells which hemisphere is seen, and a plain white ring strip,
 * so that any pixel well outside the globe must come from the ring. Alpha tells the picture from
 * its transparent surroundings.
 */
#include "showcase_pictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solar::baker {
namespace {

constexpr int kSize = 96;

// A map whose western half (u < 0.5) is red and eastern half green.
Image HalvesMap() {
  Image map(64, 32, 3);
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      const bool west = x < map.Width() / 2;
      map.At(x, y, 0) = west ? 1.0f : 0.0f;
      map.At(x, y, 1) = west ? 0.0f : 1.0f;
      map.At(x, y, 2) = 0.0f;
    }
  }
  return map;
}

Image WhiteStrip() {
  Image strip(32, 2, 4);
  // Alpha is set to 1 along with the colours, so the ring is opaque over its whole width.
  for (float& value : strip.Pixels()) value = 1.0f;
  return strip;
}

// Summing the channels lets a red pixel be compared with a green one, as the lighting test does
// across the two halves of the map.
float Brightness(const Image& image, int x, int y) {
  return image.At(x, y, 0) + image.At(x, y, 1) + image.At(x, y, 2);
}

TEST(ShowcasePictures, AGlobeIsOpaqueOnATransparentSquareWithSmoothEdges) {
  const Image picture =
      ShowcasePictures::PaintGlobe({"Mercury", 0.0, 0.0, 0.0}, HalvesMap(), nullptr, kSize);
  ASSERT_EQ(picture.Width(), kSize);
  ASSERT_EQ(picture.Channels(), 4);
  EXPECT_EQ(picture.At(0, 0, 3), 0.0f);
  EXPECT_EQ(picture.At(kSize - 1, kSize - 1, 3), 0.0f);
  EXPECT_EQ(picture.At(kSize / 2, kSize / 2, 3), 1.0f);
  int partial = 0;
  // The middle row crosses the disc's outline once on each side, so smoothing must leave at least
  // one partly transparent pixel at either end.
  for (int x = 0; x < kSize; ++x) {
    const float alpha = picture.At(x, kSize / 2, 3);
    partial += alpha > 0.0f && alpha < 1.0f ? 1 : 0;
  }
  EXPECT_GE(partial, 2) << "the disc's left and right edges are not smoothed";
}

TEST(ShowcasePictures, TheGlobeShowsWestOnTheLeftAndIsLitFromTheUpperLeft) {
  const Image picture =
      ShowcasePictures::PaintGlobe({"Mercury", 0.0, 0.0, 0.0}, HalvesMap(), nullptr, kSize);
  // For a size of 96 these are columns 32 and 64, well inside the disc and clear of the colour
  // boundary at its centre.
  const int left = kSize / 2 - kSize / 6;
  const int right = kSize / 2 + kSize / 6;
  const int row = kSize / 2;
  // Facing longitude 0: the western (red) hemisphere to the left of the centre, as a globe seen
  // from outside with north up.
  EXPECT_GT(picture.At(left, row, 0), picture.At(left, row, 1));
  EXPECT_GT(picture.At(right, row, 1), picture.At(right, row, 0));
  const int upperLeft = kSize / 2 - kSize / 5;
  const int lowerRight = kSize / 2 + kSize / 5;
  EXPECT_GT(Brightness(picture, upperLeft, upperLeft),
            2.0f * Brightness(picture, lowerRight, lowerRight));
}

TEST(ShowcasePictures, ARingedGlobeShowsItsRingBesideThePlanetAndNothingBeyondIt) {
  // Ring sizes are in globe radii: 140.22 / 58.232 is about 2.41.
  const ShowcasePictures::Globe saturn{"Saturn", 26.73, 140.22 / 58.232, 0.0};
  const Image strip = WhiteStrip();
  const Image picture = ShowcasePictures::PaintGlobe(saturn, HalvesMap(), &strip, kSize);
  // The picture spans the ring's outer radius with a little room: globe radii per pixel.
  const double extent = saturn.ringOuter * 1.04;
  const double perPixel = 2.0 * extent / kSize;
  int ringPixels = 0;
  int beyond = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (picture.At(x, y, 3) == 0.0f) continue;
      // Distances are taken from pixel centres, hence the half, and scaled to globe radii at about
      // 0.052 per pixel.
      const double radius = std::hypot((x + 0.5) - kSize / 2.0, (y + 0.5) - kSize / 2.0) * perPixel;
      // The margin of 0.1 is nearly two pixels, which keeps the globe's smoothed edge from being
      // counted as ring.
      if (radius > 1.1) ++ringPixels;
      // Two pixels of slack allow for the ring's own soft edge, putting the limit near 2.51.
      if (radius > saturn.ringOuter + 2.0 * perPixel) ++beyond;
    }
  }
  EXPECT_GT(ringPixels, 100);
  EXPECT_EQ(beyond, 0);
}

TEST(ShowcasePictures, DiscsFillTheirSquareAndARimDiscIsFaintInside) {
  const Image knob = ShowcasePictures::PaintDisc(64, 0.0f, 0.9f);
  EXPECT_EQ(knob.At(0, 0, 3), 0.0f);
  EXPECT_GT(knob.At(32, 32, 3), 0.85f);
  const Image pad = ShowcasePictures::PaintDisc(64, 0.1f, 0.2f);
  // The last argument is the alpha in the middle, while one row below the top edge this disc is
  // almost opaque.
  EXPECT_NEAR(pad.At(32, 32, 3), 0.2f, 1e-3f);
  EXPECT_GT(pad.At(32, 1, 3), 0.9f);
}

}  // namespace
}  // namespace solar::baker
