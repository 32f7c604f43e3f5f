/*
 * Checks how star rows become unit vectors, colours and the text that is written out. The
 * conversion is tested first on directions whose ecliptic position is known exactly. The other
 * tests read the same small file, whose stars come out sorted as Sirius, Vega, Betelgeuse and
 * Polaris, and they pick stars by that order.
 */
#include "star_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace solar::baker {
namespace {

struct DirectionCase {
  const char* name;
  double raDeg, decDeg;
  double x, y, z;
};

class EquatorialToWorld : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(EquatorialToWorld, LandsOnTheEclipticAxes) {
  const auto& c = GetParam();
  double x, y, z;
  StarCatalogue::EquatorialToWorld(c.raDeg, c.decDeg, x, y, z);
  EXPECT_NEAR(x, c.x, 1e-6);
  EXPECT_NEAR(y, c.y, 1e-6);
  EXPECT_NEAR(z, c.z, 1e-6);
}

// The declinations are built from kObliquity because a literal rounded by 0.0001 degrees would be
// off by 1.7e-6, more than the tolerance allows.
const DirectionCase kDirections[] = {
    // The vernal equinox is ecliptic longitude 0.
    {"VernalEquinox", 0, 0, 1, 0, 0},
    // The June solstice point is longitude 90 on the ecliptic.
    {"JuneSolstice", 90, StarCatalogue::kObliquity, 0, 0, 1},
    // The north ecliptic pole is world up.
    {"NorthEclipticPole", 270, 90 - StarCatalogue::kObliquity, 0, 1, 0},
    {"AutumnEquinox", 180, 0, -1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Points, EquatorialToWorld, ::testing::ValuesIn(kDirections),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(StarCatalogue, ParsesTheCatalogueRowsBrightestFirst) {
  const auto catalogue = StarCatalogue::Read(std::string(SOLAR_BAKER_TEST_DATA) + "/FewStars.txt");
  ASSERT_TRUE(catalogue.has_value());
  const auto& stars = catalogue->Stars();
  // Comment, text and an impossible declination are skipped.
  ASSERT_EQ(stars.size(), 4u);
  // A smaller magnitude means a brighter star, so brightest first is ascending order; equal
  // neighbours are allowed.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    EXPECT_NEAR(
        std::sqrt(stars[i].x * stars[i].x + stars[i].y * stars[i].y + stars[i].z * stars[i].z), 1,
        1e-9);
    if (i > 0) {
      EXPECT_LE(stars[i - 1].magnitude, stars[i].magnitude);
    }
  }
  EXPECT_DOUBLE_EQ(stars[0].magnitude, -1.46);  // Sirius
  // Polaris is 66 degrees above the ecliptic.
  EXPECT_NEAR(std::asin(stars[3].y) * 180 / 3.14159265358979, 66.1, 0.3);
}

TEST(StarCatalogue, ColourFollowsTheColourIndex) {
  const auto catalogue = StarCatalogue::Read(std::string(SOLAR_BAKER_TEST_DATA) + "/FewStars.txt");
  ASSERT_TRUE(catalogue.has_value());
  // These indices hold only while the list is sorted by brightness, so a star added to the data
  // file can shift them.
  const auto& s = catalogue->Stars();
  // Sirius (B-V 0) is bluish white, Betelgeuse (1.85) orange-red, Vega (no index) white.
  EXPECT_GE(s[0].b, s[0].r);
  EXPECT_GT(s[2].r, 2 * s[2].b);
  // A star without an index gets full red and blue exactly, not a colour computed from some
  // default index.
  EXPECT_EQ(s[1].r, 1);
  EXPECT_EQ(s[1].b, 1);
}

TEST(StarCatalogue, TextHasSevenNumbersPerStar) {
  const auto catalogue = StarCatalogue::Read(std::string(SOLAR_BAKER_TEST_DATA) + "/FewStars.txt");
  ASSERT_TRUE(catalogue.has_value());
  std::istringstream in(catalogue->Text());
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    // Comment lines are not stars and must not add to the row count.
    if (line[0] == '#') continue;
    std::istringstream fields(line);
    double v[7];
    // A row with fewer than seven readable numbers stops the test and shows the line; anything
    // after the seventh is not looked at.
    for (double& f : v) ASSERT_TRUE(fields >> f) << line;
    // The first three numbers are the direction. The tolerance is wider than the 1e-9 used on the
    // parsed stars, which leaves room for digits rounded in the text.
    EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1, 1e-5) << line;
    ++rows;
  }
  // The count has to match the four stars kept from the file, so none may be lost or doubled on
  // the way out.
  EXPECT_EQ(rows, 4);
}

}  // namespace
}  // namespace solar::baker
