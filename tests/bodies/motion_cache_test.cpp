/*
 * Feeds sequences of inputs to a MotionCache and checks the answers, bit for bit, against the same
 * values worked out without the cache. Two table-driven suites cover the angle steps and the unit
 * axes; each row is a run of frames through one cache, so a later frame meets whatever the earlier
 * ones left behind. The last test also counts how often the orbit axis is worked out, to show that
 * an unchanged pair of directions is answered from memory.
 */
#include "bodies/motion_cache.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace solar {
namespace {

// A kept value is only right if it is exactly what working it out anew gives, sign of zero
// included, after any sequence of changes to what it comes from.
bool SameBits(double a, double b) {
  // With ==, 0.0 and -0.0 would pass as equal and a NaN would not even match itself. Comparing
  // bits tells the zeros apart and lets the NaN rows pass.
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
bool SameBits(Vec3 a, Vec3 b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

struct Clock {
  float frameTime;
  float periodDays;
  float timeMultiplier;
};

struct StepRow {
  const char* name;
  std::vector<Clock> frames;
};

class MotionCacheStepTest : public ::testing::TestWithParam<StepRow> {};

TEST_P(MotionCacheStepTest, EveryFrameGetsTheStepOfItsOwnClock) {
  MotionCache cache;
  int frame = 0;
  for (const Clock& c : GetParam().frames) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    const double expected = MotionCache::AngleStep(c.frameTime, c.periodDays, c.timeMultiplier);
    // Spin and orbit are kept apart: one body's two periods must not share a step.
    EXPECT_TRUE(SameBits(cache.SpinStep(c.frameTime, c.periodDays, c.timeMultiplier), expected));
    // The orbit gets a period twice as long and reversed, so on a running clock a step shared with
    // the spin would be wrong in both size and sign.
    EXPECT_TRUE(
        SameBits(cache.OrbitStep(c.frameTime, -2.0f * c.periodDays, c.timeMultiplier),
                 MotionCache::AngleStep(c.frameTime, -2.0f * c.periodDays, c.timeMultiplier)));
  }
}

// Rows with three frames come back to their first clock, which shows up a value kept from the
// wrong frame. SignedZeroFrame changes only a sign that == cannot see, and a NaN period never
// equals itself.
const StepRow kStepRows[] = {
    {"SteadyClock", {{1 / 60.0f, 1.0f, 86400.0f}, {1 / 60.0f, 1.0f, 86400.0f}}},
    {"UnevenFrames",
     {{1 / 60.0f, 1.0f, 86400.0f}, {1 / 30.0f, 1.0f, 86400.0f}, {1 / 60.0f, 1.0f, 86400.0f}}},
    {"NewPeriod", {{1 / 60.0f, 1.0f, 86400.0f}, {1 / 60.0f, 27.3f, 86400.0f}}},
    {"ReversedPeriod", {{1 / 60.0f, 1.0f, 86400.0f}, {1 / 60.0f, -1.0f, 86400.0f}}},
    {"TimeSlider", {{1 / 60.0f, 1.0f, 86400.0f}, {1 / 60.0f, 1.0f, 5.0f * 86400.0f}}},
    {"ClockStoppedAndRestarted",
     {{1 / 60.0f, 1.0f, 86400.0f}, {1 / 60.0f, 1.0f, 0.0f}, {1 / 60.0f, 1.0f, 86400.0f}}},
    {"SignedZeroFrame", {{0.0f, 1.0f, 86400.0f}, {-0.0f, 1.0f, 86400.0f}}},
    {"TinyPeriodToNormal", {{1 / 60.0f, 1e-30f, 1e30f}, {1 / 60.0f, 1.0f, 86400.0f}}},
    {"NoNumberAndBack",
     {{1 / 60.0f, std::nanf(""), 86400.0f},
      {1 / 60.0f, 1.0f, 86400.0f},
      {1 / 60.0f, std::nanf(""), 86400.0f}}},
};

INSTANTIATE_TEST_SUITE_P(Clocks, MotionCacheStepTest, ::testing::ValuesIn(kStepRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct AxisRow {
  const char* name;
  std::vector<Vec3> sources;
};

class MotionCacheAxisTest : public ::testing::TestWithParam<AxisRow> {};

TEST_P(MotionCacheAxisTest, EveryAxisIsTheNormalOfItsCurrentSource) {
  MotionCache cache;
  int frame = 0;
  for (const Vec3& v : GetParam().sources) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    EXPECT_TRUE(SameBits(cache.Spin(v), v.Normalized()));
    // Direction takes the opposite vector, so an entry shared with Spin would come back pointing
    // the wrong way.
    EXPECT_TRUE(SameBits(cache.Direction(-v), (-v).Normalized()));
  }
}

const AxisRow kAxisRows[] = {
    {"Steady", {{0.0f, -1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}}},
    {"Turned", {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f}}},
    {"Lengthened", {{0.0f, 2.0f, 0.0f}, {0.0f, 3.0f, 0.0f}}},
    {"SignedZero", {{0.0f, 1.0f, 0.0f}, {-0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, -0.0f}}},
    {"ToZeroAndBack", {{1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}},
    {"TooShortToHaveADirection", {{1e-7f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}},
};

INSTANTIATE_TEST_SUITE_P(Sources, MotionCacheAxisTest, ::testing::ValuesIn(kAxisRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(MotionCacheOrbitTest, WorksTheAxisOutAgainOnlyWhenADirectionChanges) {
  MotionCache cache;
  int workedOut = 0;
  auto orbit = [&](Vec3 direction, Vec3 periodDirection) {
    return cache.Orbit(direction, periodDirection, [&] {
      ++workedOut;
      return Cross(periodDirection, direction);
    });
  };
  struct Step {
    Vec3 direction;
    Vec3 periodDirection;
    int workedOutSoFar;
    bool turns;
  };
  // The first axis is (0, 1, 0) x (3, 0, 4) = (4, 0, -3), or (0.8, 0, -0.6) at unit length. The
  // last row repeats the pair of the third and still counts up, so only the latest pair is kept.
  const Step steps[] = {
      {{3.0f, 0.0f, 4.0f}, {0.0f, 1.0f, 0.0f}, 1, true},
      {{3.0f, 0.0f, 4.0f}, {0.0f, 1.0f, 0.0f}, 1, true},   // kept
      {{-3.0f, 0.0f, 4.0f}, {0.0f, 1.0f, 0.0f}, 2, true},  // new direction
      {{-3.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 0.0f}, 3, true},  // new period direction
      {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4, false},  // one line: nothing to turn about
      {{-3.0f, 0.0f, 4.0f}, {0.0f, 1.0f, 0.0f}, 5, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(workedOut);
    const Vec3 axis = orbit(step.direction, step.periodDirection);
    EXPECT_EQ(workedOut, step.workedOutSoFar);
    // Two passes of Normalized are expected because a second pass can still change the last bits,
    // and the comparison allows no difference at all.
    EXPECT_TRUE(
        SameBits(axis, Cross(step.periodDirection, step.direction).Normalized().Normalized()));
    EXPECT_EQ(cache.OrbitTurns(), step.turns);
  }
}

}  // namespace
}  // namespace solar
