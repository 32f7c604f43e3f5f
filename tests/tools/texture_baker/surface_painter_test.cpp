#include "surface_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace solar::baker {
namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;

// A grey map crossed by one thin bright streak, as a crater ray is, or without it.
Image StreakedMap(bool streak = true) {
  Image map(kWidth, kHeight, 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float v = streak && x == kWidth / 2 ? 0.95f : 0.4f;
      for (int c = 0; c < 3; ++c) map.At(x, y, c) = v;
    }
  }
  return map;
}

// Height difference across the streak, along the equator.
float RidgeAcrossStreak(const SurfacePainter::Surface& s) {
  const int y = kHeight / 2;
  return s.height.At(kWidth / 2, y, 0) -
         0.5f * (s.height.At(kWidth / 2 - 3, y, 0) + s.height.At(kWidth / 2 + 3, y, 0));
}

BodyStyle Smooth(BodyStyle style) {
  style.craters = 0;
  return style;
}

TEST(SurfacePainter, ThinBrightStreaksDoNotStandUpWhereReliefIsBroad) {
  const Image map = StreakedMap();
  const Image unstreaked = StreakedMap(false);
  BodyStyle plain = Smooth(BodyStyle::Of("Mercury"));
  BodyStyle broad = plain;
  broad.broadRelief = true;
  // What the streak adds to the height, beside the seeded noise both maps share.
  auto streakRidge = [&](const BodyStyle& style) {
    return RidgeAcrossStreak(SurfacePainter::Solid(style, &map, kWidth, kHeight, 7)) -
           RidgeAcrossStreak(SurfacePainter::Solid(style, &unstreaked, kWidth, kHeight, 7));
  };
  const float ridge = streakRidge(plain);
  const float flat = streakRidge(broad);
  EXPECT_GT(ridge, 0.01f) << "brightness relief turns the streak into a ridge";
  EXPECT_LT(std::fabs(flat), ridge * 0.2f);
}

TEST(SurfacePainter, HazeHidesAllRelief) {
  const Image map = StreakedMap();
  const auto s = SurfacePainter::Solid(BodyStyle::Of("Venus"), &map, kWidth, kHeight, 7);
  const auto [low, high] = std::minmax_element(s.height.Pixels().begin(), s.height.Pixels().end());
  EXPECT_EQ(*low, 0.0f);
  EXPECT_EQ(*high, 0.0f);
}

TEST(SurfacePainter, IoIsYellowOrangeAndWhiteNotGreen) {
  // Olive, green-grey and pale greenish tones, as the map has them.
  Image map(kWidth, kHeight, 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float t = static_cast<float>((x / 16 + y / 16) % 4) / 3.0f;
      map.At(x, y, 0) = 0.35f + 0.5f * t;
      map.At(x, y, 1) = 0.40f + 0.5f * t;
      map.At(x, y, 2) = 0.20f + 0.5f * t;
    }
  }
  const auto s = SurfacePainter::Solid(Smooth(BodyStyle::Of("Io")), &map, kWidth, kHeight, 7);
  int green = 0, yellow = 0, white = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float r = s.color.At(x, y, 0), g = s.color.At(x, y, 1), b = s.color.At(x, y, 2);
      green += g > r + 0.01f;
      yellow += r > b + 0.3f;
      white += std::min({r, g, b}) > 0.8f;
    }
  }
  EXPECT_EQ(green, 0);
  EXPECT_GT(yellow, kWidth * kHeight / 4);
  EXPECT_GT(white, 0);
}

TEST(SurfacePainter, MarsHasWhitePolarCaps) {
  Image map(kWidth, kHeight, 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      map.At(x, y, 0) = 0.7f;
      map.At(x, y, 1) = 0.35f;
      map.At(x, y, 2) = 0.2f;
    }
  }
  const auto s = SurfacePainter::Solid(Smooth(BodyStyle::Of("Mars")), &map, kWidth, kHeight, 7);
  auto blueOfRow = [&](int y) {
    float sum = 0;
    for (int x = 0; x < kWidth; ++x) sum += s.color.At(x, y, 2);
    return sum / kWidth;
  };
  EXPECT_GT(blueOfRow(0), 0.7f) << "north cap";
  EXPECT_GT(blueOfRow(kHeight - 1), 0.7f) << "south cap";
  EXPECT_LT(blueOfRow(kHeight / 2), 0.3f) << "no ice at the equator";
}

}  // namespace
}  // namespace solar::baker
