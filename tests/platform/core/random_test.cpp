#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace solar {
namespace {

// A mix of every kind of draw, so that each one's use of the generator is covered.
std::vector<double> Draws(uint32_t seed) {
  Random::Seed(seed);
  std::vector<double> draws;
  for (int i = 0; i < 40; ++i) {
    draws.push_back(Random::Range(-1000, 1000));
    draws.push_back(Random::Range(-3.0f, 7.0f));
    draws.push_back(Random::Value());
  }
  return draws;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  const std::vector<double> first = Draws(1234);
  Draws(99);  // whatever ran in between
  EXPECT_EQ(Draws(1234), first);
  EXPECT_NE(Draws(1235), first);
}

TEST(Random, IntegerRangeIncludesMinAndExcludesMax) {
  struct Case {
    const char* name;
    int32_t min;
    int32_t maxExclusive;
  };
  constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
  const Case cases[] = {
      {"two values", 0, 2},
      {"negative to positive", -3, 2},
      {"single value", 5, 6},
      {"near the top", kHighest - 3, kHighest},
      {"near the bottom", kLowest, kLowest + 3},
      {"full width", kLowest, kHighest},
  };
  Random::Seed(42);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const int32_t value = Random::Range(c.min, c.maxExclusive);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.maxExclusive);
      seen.insert(value);
    }
    const int64_t span = static_cast<int64_t>(c.maxExclusive) - c.min;
    if (span <= 8) {
      // Small ranges: every value turns up, both ends included.
      EXPECT_EQ(static_cast<int64_t>(seen.size()), span);
    } else {
      EXPECT_GT(seen.size(), 1000u);
    }
  }
}

TEST(Random, EmptyIntegerRangeGivesMin) {
  struct Case {
    int32_t min;
    int32_t maxExclusive;
  };
  const Case cases[] = {
      {4, 4},
      {4, 3},
      {-1, -5},
      {std::numeric_limits<int32_t>::max(), 0},
      {0, std::numeric_limits<int32_t>::min()},
  };
  Random::Seed(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ", " + std::to_string(c.maxExclusive));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(c.min, c.maxExclusive), c.min);
  }
}

TEST(Random, FloatRangeStaysBetweenItsEndsInEitherOrder) {
  struct Case {
    const char* name;
    float a;
    float b;
  };
  const Case cases[] = {
      {"ascending", 2.0f, 5.0f},
      {"descending", 5.0f, 2.0f},
      {"across zero, descending", 0.5f, -3.0f},
      {"unit", 0.0f, 1.0f},
  };
  Random::Seed(2024);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float low = std::min(c.a, c.b);
    const float high = std::max(c.a, c.b);
    float smallest = high;
    float largest = low;
    for (int i = 0; i < 4000; ++i) {
      const float value = Random::Range(c.a, c.b);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
      smallest = std::min(smallest, value);
      largest = std::max(largest, value);
    }
    // Spread over the whole range, not crowded at one end.
    const float tenth = (high - low) * 0.1f;
    EXPECT_LT(smallest, low + tenth);
    EXPECT_GT(largest, high - tenth);
  }
}

TEST(Random, FloatRangeOfOnePointGivesThatPoint) {
  Random::Seed(3);
  for (float point : {-1.0f, 0.0f, 2.5f}) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(point, point), point);
  }
}

TEST(Random, ValueStaysWithinUnitInterval) {
  Random::Seed(11);
  float smallest = 1.0f;
  float largest = 0.0f;
  for (int i = 0; i < 4000; ++i) {
    const float value = Random::Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  }
  EXPECT_LT(smallest, 0.01f);
  EXPECT_GT(largest, 0.99f);
}

}  // namespace
}  // namespace solar
