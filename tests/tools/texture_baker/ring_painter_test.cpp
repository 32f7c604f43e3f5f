/*
 * Paints Saturn's rings from the shipped ring table into strips of several widths and compares the
 * opacity at known radii. The fixture loads the features once per test, and AlphaAt turns a radius
 * in kilometres into a column, so the tests can speak of radii whatever the width. Separate tests
 * cover the mapping from columns to radii and the table parser.
 */
#include "ring_painter.h"

#include <gtest/gtest.h>

namespace solar::baker {
namespace {

class SaturnStrip : public ::testing::Test {
 protected:
  static constexpr double kOuterKm = 140220;  // the ring body's radius in the shipped system

  void SetUp() override {
    const auto table = RingTable::Read(SOLAR_RING_TABLE);
    // A fatal failure in SetUp keeps the test body from running, so no test paints from an empty
    // feature list.
    ASSERT_TRUE(table.has_value());
    features_ = table->Of("Saturn");
    ASSERT_FALSE(features_.empty());
  }

  // Alpha of the column of a strip `width` wide whose radius is nearest to `km`.
  float AlphaAt(const Image& strip, double km) const {
    // The scan tries every column, so a radius beyond either end of the strip gives the edge
    // column instead of failing. On a tie the inner column stays.
    int best = 0;
    for (int x = 0; x < strip.Width(); ++x) {
      if (std::abs(RingPainter::RadiusAt(kOuterKm, x, strip.Width()) - km) <
          std::abs(RingPainter::RadiusAt(kOuterKm, best, strip.Width()) - km)) {
        best = x;
      }
    }
    return strip.At(best, strip.Height() / 2, 3);
  }

  std::vector<RingTable::Feature> features_;
};

TEST_F(SaturnStrip, CassiniDivisionIsClearerThanTheRingsBesideIt) {
  for (int width : {256, 1024, 2048}) {
    const Image strip = RingPainter::Paint(features_, kOuterKm, width, 4, 1);
    const float b = AlphaAt(strip, 105000);
    const float cassini = AlphaAt(strip, 119900);
    const float a = AlphaAt(strip, 128000);
    EXPECT_GT(b, 0.6f) << width;
    EXPECT_LT(cassini, 0.5f * b) << width;
    EXPECT_LT(cassini, a) << width;
  }
}

TEST_F(SaturnStrip, InsideTheInnerRingsAndTheNarrowOnes) {
  const Image lo = RingPainter::Paint(features_, kOuterKm, 256, 4, 1);
  // The strip covers three quarters of the outer radius, 105165 km, so a column is about 411 km
  // wide at 256 and 51 km at 2048. Narrow gaps are therefore checked on the wide strip.
  const Image hi = RingPainter::Paint(features_, kOuterKm, 2048, 4, 1);
  // Inside the D ring there is nothing; the thin F ring shows even at the smallest size.
  EXPECT_EQ(AlphaAt(hi, 50000), 0.0f);
  EXPECT_GT(AlphaAt(lo, 140180), 0.2f);
  // This radius lies in the empty space between the A ring and the F ring.
  EXPECT_LT(AlphaAt(hi, 139000), 0.05f);
  // The Encke gap cuts the A ring.
  EXPECT_LT(AlphaAt(hi, 133570), 0.5f * AlphaAt(hi, 131000));
}

TEST_F(SaturnStrip, EveryRowIsTheSameProfile) {
  const Image strip = RingPainter::Paint(features_, kOuterKm, 256, 16, 1);
  for (int y = 1; y < 16; ++y) {
    for (int x = 0; x < 256; ++x) ASSERT_EQ(strip.At(x, y, 3), strip.At(x, 0, 3));
  }
}

// Radius grows linearly from a quarter of the outer radius: halfway is 250 + 0.5 * 750 = 625. A
// column is 0.75 wide here, so the tolerance of 1 accepts its centre or either edge.
TEST(RingPainter, ColumnsSpanTheMeshFromInnerToOuterEdge) {
  EXPECT_NEAR(RingPainter::RadiusAt(1000, 0, 1000), 250, 1);
  EXPECT_NEAR(RingPainter::RadiusAt(1000, 999, 1000), 1000, 1);
  EXPECT_NEAR(RingPainter::RadiusAt(1000, 500, 1000), 625, 1);
}

TEST(RingTable, SkipsCommentsHeaderAndBrokenRows) {
  const auto table = RingTable::Parse(
      "# note\nsystem\tfeature\tinner_km\touter_km\topacity\tr\tg\tb\n"
      "X\tgood\t1\t2\t0.5\t1\t1\t1\r\n"
      "X\tshort\t1\t2\n"
      "X\tletters\ta\t2\t0.5\t1\t1\t1\n"
      "Y\tother\t3\t4\t0.1\t0\t0\t0\n");
  // The good row ends in CRLF and must still parse; the others for X lack columns or have a letter
  // for a radius.
  const auto x = table.Of("X");
  ASSERT_EQ(x.size(), 1u);
  EXPECT_EQ(x[0].name, "good");
  EXPECT_EQ(x[0].outerKm, 2);
  EXPECT_EQ(table.Of("Y").size(), 1u);
  // An unknown system gives an empty list, not an error.
  EXPECT_TRUE(table.Of("Z").empty());
}

}  // namespace
}  // namespace solar::baker
