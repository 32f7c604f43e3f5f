#include "normal_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "craters.h"
#include "sphere_grid.h"

namespace solar::baker {
namespace {

struct SlopeCase {
  const char* name;
  float east;   // height gained per texel eastwards
  float north;  // height gained per texel northwards
  int signX;    // expected sign of the normal's east component
  int signY;    // expected sign of the normal's north component
};

class NormalSlope : public ::testing::TestWithParam<SlopeCase> {};

// A surface rising towards east leans its normals west, and so on: the renderer reads x as the
// mesh's +u (east) and y as +v (north).
TEST_P(NormalSlope, LeansAwayFromTheRise) {
  const auto& c = GetParam();
  Image height(64, 32, 1);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Rows count down from the north.
      height.At(x, y, 0) =
          0.001f * (c.east * static_cast<float>(x) - c.north * static_cast<float>(y));
    }
  }
  const Image normals = NormalMap::FromHeight(height, 1.0f);
  // Well away from the wrap seam and the poles.
  float nx, ny, nz;
  NormalMap::Decode(normals, 20, 16, nx, ny, nz);
  auto sign = [](float v) { return std::fabs(v) < 0.01f ? 0 : (v > 0 ? 1 : -1); };
  EXPECT_EQ(sign(nx), c.signX);
  EXPECT_EQ(sign(ny), c.signY);
  EXPECT_GT(nz, 0.0f);
}

const SlopeCase kSlopes[] = {
    {"Flat", 0, 0, 0, 0},         {"RisingEast", 1, 0, -1, 0},       {"RisingWest", -1, 0, 1, 0},
    {"RisingNorth", 0, 1, 0, -1}, {"RisingSouthEast", 1, -1, -1, 1},
};

INSTANTIATE_TEST_SUITE_P(Slopes, NormalSlope, ::testing::ValuesIn(kSlopes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(NormalMap, CraterFieldGivesUnitNormalsAtEverySize) {
  const SphereGrid grid(256, 128);
  Image height(256, 128, 1);
  Craters(7, 300, 0.03f, 0.3f).Stamp(grid, height, nullptr, 0);
  const Image normals = NormalMap::FromHeight(height, 1.0f);
  for (const Image& map : {normals, NormalMap::Resized(normals, 64, 32)}) {
    float steepest = 1;
    for (int y = 0; y < map.Height(); ++y) {
      for (int x = 0; x < map.Width(); ++x) {
        float nx, ny, nz;
        NormalMap::Decode(map, x, y, nx, ny, nz);
        ASSERT_NEAR(std::sqrt(nx * nx + ny * ny + nz * nz), 1.0f, 1e-4f);
        ASSERT_GT(nz, 0.0f);
        steepest = std::min(steepest, nz);
      }
    }
    EXPECT_LT(steepest, 0.98f) << "craters left no slope at " << map.Width();
  }
}

TEST(Craters, BowlBelowRimAboveAndNothingFarAway) {
  EXPECT_LT(Craters::Profile(0), 0);
  EXPECT_GT(Craters::Profile(1.1f), 0);
  EXPECT_GT(Craters::Profile(1.1f), Craters::Profile(1.8f));
  EXPECT_EQ(Craters::Profile(2.5f), 0);
}

TEST(Craters, SameSeedSameCraters) {
  const Craters a(42, 50, 0.01f, 0.2f), b(42, 50, 0.01f, 0.2f), c(43, 50, 0.01f, 0.2f);
  ASSERT_EQ(a.List().size(), 50u);
  for (std::size_t i = 0; i < 50; ++i) {
    EXPECT_EQ(a.List()[i].x, b.List()[i].x);
    EXPECT_EQ(a.List()[i].radius, b.List()[i].radius);
    EXPECT_GE(a.List()[i].radius, 0.01f);
    EXPECT_LE(a.List()[i].radius, 0.2f);
  }
  EXPECT_NE(a.List()[0].x, c.List()[0].x);
}

}  // namespace
}  // namespace solar::baker
