/*
 * Holds the square-root side of Vec3: Normalize forwards to Normalized, which divides by what
 * Length returns.
 */
#include "platform/math/vec3.h"

#include <cmath>

namespace solar {

float Vec3::Length() const {
  return std::sqrt(SqrLength());
}

Vec3 Vec3::Normalized() const {
  const float length = Length();
  if (length <= kNormalizeMinLength) return Zero();
  return *this / length;
}

Vec3 Normalize(Vec3 v) {
  return v.Normalized();
}

}  // namespace solar
