#pragma once

#include <cstdint>

namespace solar {

// The one shared random generator. Its mapping from raw numbers to ranges is our own, so a
// given seed gives the same sequence with every standard library and on every host.
class Random {
 public:
  static void Seed(uint32_t seed);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int32_t Range(int32_t min, int32_t maxExclusive);
  // A float between a and b inclusive, in either order.
  static float Range(float a, float b);
  // A float in [0, 1].
  static float Value();

 private:
  static uint32_t Next();
};

}  // namespace solar
