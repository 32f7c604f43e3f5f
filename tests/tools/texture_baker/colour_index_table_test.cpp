/*
 * Checks how B-V colour indices get from a binary star catalogue to the stars that are drawn.
 * Catalogue() assembles the bytes with PutWord and AddCatalogue files the indices under HIP
 * numbers. AddCrossIds then joins those to HD numbers from a text table, which is what OfHd and
 * Recolour look up. Both inputs must therefore be loaded before a search by HD number can succeed.
 */
#include "colour_index_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "star_catalogue.h"

namespace solar::baker {
namespace {

// Shifting writes the low byte first whatever the byte order of the machine running the test.
void PutWord(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

struct Record {
  uint32_t hip;
  uint8_t bvStep;
  uint8_t magnitudeStep;
};

// A catalogue of level 0 (20 zones) holding the records in its first zone, magnitudes from
// -2 in 256 steps over 12.8.
std::string Catalogue(const std::vector<Record>& records, uint32_t magic = 0x835f040a) {
  std::string bytes;
  // The magnitude words are in thousandths: a start of -2000 and a span of 12800 over 256 steps
  // give 0.05 a step, so step 11 is -2 + 11 * 0.05 = -1.45. The negative start is stored as its
  // two's complement.
  for (uint32_t word : {magic, 0u, 0u, 8u, 0u, static_cast<uint32_t>(-2000), 12800u, 256u}) {
    PutWord(bytes, word);
  }
  // One count per zone comes before the first record, so records start at byte 32 + 20 * 4 = 112.
  PutWord(bytes, static_cast<uint32_t>(records.size()));
  for (int zone = 1; zone < 20; ++zone) PutWord(bytes, 0);
  for (const Record& r : records) {
    std::string record(28, '\0');
    // The number is stored low byte first: 80763 is 0x013b7b and becomes 7b 3b 01.
    record[0] = static_cast<char>(r.hip & 0xff);
    record[1] = static_cast<char>((r.hip >> 8) & 0xff);
    record[2] = static_cast<char>((r.hip >> 16) & 0xff);
    record[3] = 1;  // component id: not part of the number
    record[12] = static_cast<char>(r.bvStep);
    record[13] = static_cast<char>(r.magnitudeStep);
    bytes += record;
  }
  return bytes;
}

TEST(ColourIndexTable, ReadsTheIndexOfEachHipparcosStarAndFindsItByHd) {
  ColourIndexTable table;
  // Step 16 is B-V 0.004 (Sirius), 75 is 1.86 (Antares); 32349 needs all three low bytes.
  EXPECT_EQ(table.AddCatalogue(Catalogue({{32349, 16, 11}, {80763, 75, 61}})), 2u);
  // The heading, a row without an HD number and a line of plain text are mixed in to show that
  // they do not disturb the good rows.
  table.AddCrossIds(
      "# HIP\t\tSAO\tHD\tHR\n32349\t\t151881\t48915\t2491\n80763\t\t184415\t148478\t6134\n"
      "99\t\t\t\t\nnot a row\n");
  ASSERT_TRUE(table.OfHd(48915).has_value());
  EXPECT_NEAR(*table.OfHd(48915), 0.0, 0.02);
  EXPECT_NEAR(*table.OfHd(148478), 1.86, 0.02);
  EXPECT_FALSE(table.OfHd(12345).has_value());
}

TEST(ColourIndexTable, ADoubleStarKeepsItsBrightestEntry) {
  ColourIndexTable table;
  // The brightest entry, step 43 or magnitude 0.15, stands in the middle, so neither "first wins"
  // nor "last wins" would pass.
  table.AddCatalogue(Catalogue({{69673, 42, 130}, {69673, 56, 43}, {69673, 20, 90}}));
  ASSERT_TRUE(table.OfHip(69673).has_value());
  EXPECT_NEAR(*table.OfHip(69673), 56 * 4.0 / 127 - 0.5, 1e-6);
}

struct BadCatalogue {
  const char* name;
  std::string bytes;
};

class ColourIndexTableRejects : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(ColourIndexTableRejects, WhatIsNotSuchACatalogue) {
  ColourIndexTable table;
  EXPECT_EQ(table.AddCatalogue(GetParam().bytes), 0u);
  EXPECT_TRUE(table.Empty());
}

// Two records make 112 + 2 * 28 = 168 bytes, so a cut at 150 leaves the first whole and the second
// broken; even the whole one must not be added. The 32-byte case ends before the zone counts.
INSTANTIATE_TEST_SUITE_P(
    Files, ColourIndexTableRejects,
    ::testing::Values(BadCatalogue{"empty", ""},
                      BadCatalogue{"other_magic", Catalogue({{1, 16, 0}}, 0x12345678)},
                      BadCatalogue{"cut_short", Catalogue({{1, 16, 0}, {2, 16, 0}}).substr(0, 150)},
                      BadCatalogue{"header_only", Catalogue({}).substr(0, 32)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StarCatalogue, StarsWithoutAnIndexOfTheirOwnAreColouredByTheirHdNumber) {
  auto catalogue = StarCatalogue::Parse(
      "  7.4069  5.9195  0.50 \" 58Alp Ori\" 2061  39801 113271\n"
      "-16.7161  6.7525 -1.46 \"  9Alp CMa\" 2491  48915 151881 bv=0.00\n"
      " 38.7836 18.6156  0.03 \"  3Alp Lyr\" 7001 172167  67174\n");
  ColourIndexTable table;
  // Sirius gets step 100 here, a B-V of about 2.65, so it would turn red if the table overrode the
  // bv=0.00 in its own row.
  table.AddCatalogue(Catalogue({{27989, 75, 50}, {32349, 100, 11}}));
  table.AddCrossIds("27989\t\t113271\t39801\t2061\n32349\t\t151881\t48915\t2491\n");
  EXPECT_EQ(catalogue.Recolour(table), 1u) << "only Betelgeuse: Sirius has its own index";
  EXPECT_EQ(catalogue.ColouredCount(), 2u);
  const auto& stars = catalogue.Stars();  // brightest first: Sirius, Vega, Betelgeuse
  EXPECT_GE(stars[0].b, stars[0].r) << "Sirius keeps its own, bluish colour";
  EXPECT_EQ(stars[1].r, stars[1].b) << "Vega is in no table: white";
  EXPECT_GT(stars[2].r, 2 * stars[2].b) << "Betelgeuse is orange-red";
}

}  // namespace
}  // namespace solar::baker
