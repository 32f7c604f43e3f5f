#include "app/frame_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace solar {
namespace {

struct PercentileCase {
  std::string name;
  std::vector<double> times;
  double median;
  double p95;
};

class FrameTimesTest : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(FrameTimesTest, ReportsNearestRankFigures) {
  FrameTimes times;
  for (double t : GetParam().times) times.Add(t);
  EXPECT_DOUBLE_EQ(times.Median(), GetParam().median);
  EXPECT_DOUBLE_EQ(times.Percentile(95.0), GetParam().p95);
}

// Counts down so that the expected 50 and 95 come out only if the times are ranked by size, not by
// arrival.
std::vector<double> OneToHundred() {
  std::vector<double> times;
  for (int i = 100; i >= 1; --i) times.push_back(i);
  return times;
}

// Nearest rank takes the value at rank ceil(p / 100 * n) of the sorted times and never
// interpolates. Four times give rank 2 for the median and ceil(3.8) = 4 for the 95th. With twenty
// times the 95th is rank 19, so the single 50 at rank 20 stays out.
const PercentileCase kCases[] = {
    {"NoFrames", {}, 0.0, 0.0},
    {"OneFrame", {7.5}, 7.5, 7.5},
    {"UnsortedInput", {9, 1, 5, 3, 7}, 5, 9},
    {"EvenCountTakesTheLowerMiddle", {4, 1, 3, 2}, 2, 4},
    {"OneSlowFrameInTwentyIsThe95th",
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 50},
     1,
     1},
    {"Hundred", OneToHundred(), 50, 95},
};

INSTANTIATE_TEST_SUITE_P(Cases, FrameTimesTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return row.param.name; });

struct LongestCase {
  std::string name;
  std::vector<double> times;
  double longest;
};

class LongestAfterTest : public ::testing::TestWithParam<LongestCase> {};

// The frames of the first second (here 1000 ms) do not count, however slow.
TEST_P(LongestAfterTest, SkipsTheFramesThatBeganInTheFirstSecond) {
  FrameTimes times;
  for (double t : GetParam().times) times.Add(t);
  EXPECT_DOUBLE_EQ(times.LongestAfter(1000.0), GetParam().longest);
}

// A frame counts by the sum of the times before it. In {900, 50, 60, 20, 30} the 60 begins at 950
// and is skipped although it ends at 1010.
const LongestCase kLongestCases[] = {
    {"NoFrames", {}, 0.0},
    {"AllInTheFirstSecond", {300, 300, 300}, 0.0},
    {"SlowLoadingIsLeftOut", {900, 50, 60, 20, 30}, 30},
    {"AFrameBeginningAtOneSecondCounts", {500, 500, 40, 10}, 40},
    {"AFrameStartingInsideTheSecondIsLeftOut", {999, 200, 10}, 10},
};

INSTANTIATE_TEST_SUITE_P(Cases, LongestAfterTest, ::testing::ValuesIn(kLongestCases),
                         [](const auto& row) { return row.param.name; });

struct LaterHalfCase {
  std::string name;
  std::vector<double> times;
  double mean;
};

class MeanOfLaterHalfTest : public ::testing::TestWithParam<LaterHalfCase> {};

// The loading frames of the first half do not count, and the rest are summed, not ranked.
TEST_P(MeanOfLaterHalfTest, AveragesTheFramesFromTheMiddleOn) {
  FrameTimes times;
  for (double t : GetParam().times) times.Add(t);
  EXPECT_DOUBLE_EQ(times.MeanOfLaterHalf(), GetParam().mean);
}

const LaterHalfCase kLaterHalfCases[] = {
    {"NoFrames", {}, 0.0},
    {"OneFrameIsItsOwnLaterHalf", {7.0}, 7.0},
    {"SlowLoadingIsLeftOut", {900, 800, 2, 4}, 3.0},
    // Of an odd count the middle frame belongs to the later half.
    {"OddCountTakesTheMiddleFrame", {100, 200, 3, 6, 9}, 6.0},
    // A clock of 0.1 ms steps reads 0.1 in one frame of three and 0 in the others: the mean
    // gives the third of a step that no median of the same frames can.
    {"CoarseStepsAverageOut", {0, 0, 0, 0.1, 0, 0, 0.1, 0, 0, 0.1, 0, 0}, 0.1 / 3.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeanOfLaterHalfTest, ::testing::ValuesIn(kLaterHalfCases),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace solar
