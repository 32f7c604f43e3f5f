#pragma once

#include <gtest/gtest.h>

#include "platform/math/vec3.h"

namespace solar::testing {

// Vec3's == is approximate; values that went through the codec must match exactly.
inline void ExpectSameVector(Vec3 actual, Vec3 expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

}  // namespace solar::testing
