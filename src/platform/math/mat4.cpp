/*
 * Builds, combines and inverts the 4x4 transforms used for placement, cameras and projection.
 * Builders start from the identity and overwrite the entries that differ, or from Zero where the
 * identity's diagonal would be wrong. TRS writes scale and translation straight into a rotation,
 * while View is composed from Rotate, Transposed, Translate and the product. Determinant and
 * Inverse both rest on Adjugate, and no state is kept between calls.
 */
#include "platform/math/mat4.h"

#include <cmath>
#include <numbers>

namespace solar {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// A default Mat4 is the identity, so a matrix that needs zeros on its diagonal has to be cleared
// explicitly.
Mat4 Zero() {
  Mat4 result;
  for (float& e : result.m) e = 0.0f;
  return result;
}

}  // namespace

// Sums into a separate matrix because a and b are references: in m = m * n, writing in place would
// corrupt entries still to be read.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 result = Zero();
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      result(row, col) = sum;
    }
  }
  return result;
}

Mat4 Mat4::Translate(Vec3 offset) {
  Mat4 result;
  result(0, 3) = offset.x;
  result(1, 3) = offset.y;
  result(2, 3) = offset.z;
  return result;
}

// The entries below hold only for a unit quaternion, hence the normalising; one too short to
// normalise gives the identity. A quarter turn about up has y = w = 0.707, so yy = wy = 0.5 and
// column 2 becomes (1, 0, 0): forward turns to right.
Mat4 Mat4::Rotate(Quat rotation) {
  const Quat q = rotation.Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 result;
  result(0, 0) = 1.0f - 2.0f * (yy + zz);
  result(0, 1) = 2.0f * (xy - wz);
  result(0, 2) = 2.0f * (xz + wy);
  result(1, 0) = 2.0f * (xy + wz);
  result(1, 1) = 1.0f - 2.0f * (xx + zz);
  result(1, 2) = 2.0f * (yz - wx);
  result(2, 0) = 2.0f * (xz - wy);
  result(2, 1) = 2.0f * (yz + wx);
  result(2, 2) = 1.0f - 2.0f * (xx + yy);
  return result;
}

Mat4 Mat4::Scale(Vec3 factors) {
  Mat4 result;
  result(0, 0) = factors.x;
  result(1, 1) = factors.y;
  result(2, 2) = factors.z;
  return result;
}

Mat4 Mat4::TRS(Vec3 translation, Quat rotation, Vec3 scale) {
  // Rotate(rotation) with each column multiplied by its scale factor, plus the translation.
  Mat4 result = Rotate(rotation);
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 3; ++row) result(row, col) *= scale[col];
  }
  result(0, 3) = translation.x;
  result(1, 3) = translation.y;
  result(2, 3) = translation.z;
  return result;
}

// Needs a nonzero aspect and zNear different from zFar. With zNear 1 and zFar 3 the z row is -2z -
// 3: z = -1 gives -1 over w = 1, and z = -3 gives 3 over w = 3, so the ends land on -1 and +1.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  const float focal = 1.0f / std::tan(0.5f * fovYDegrees * kDegreesToRadians);
  Mat4 result = Zero();
  result(0, 0) = focal / aspect;
  result(1, 1) = focal;
  result(2, 2) = (zFar + zNear) / (zNear - zFar);
  result(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Makes w equal to -z, the distance ahead of the camera, so the later divide shrinks far things.
  // Entry (3, 3) must stay 0 for this.
  result(3, 2) = -1.0f;
  return result;
}

// Opposite bounds must differ. Left 0 and right 800 give x * 0.0025 - 1, taking 0 to -1 and 800 to
// +1. The bottom row stays that of the identity, so w remains 1.
Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Mat4 result;
  result(0, 0) = 2.0f / (right - left);
  result(1, 1) = 2.0f / (top - bottom);
  result(2, 2) = -2.0f / (zFar - zNear);
  result(0, 3) = -(right + left) / (right - left);
  result(1, 3) = -(top + bottom) / (top - bottom);
  result(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return result;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // The inverse of a rigid placement is the transposed rotation applied to (p - position).
  const Mat4 inverseRotation = Rotate(rotation).Transposed();
  Mat4 result = inverseRotation * Translate(-position);
  // Column 3 is included so that the offset flips too: for an unrotated camera at z = -10, the
  // world origin goes from z = 10 to -10.
  for (int col = 0; col < 4; ++col) result(2, col) = -result(2, col);
  return result;
}

Vec3 Mat4::MultiplyPoint(Vec3 point) const {
  const Mat4& a = *this;
  const Vec3 p{a(0, 0) * point.x + a(0, 1) * point.y + a(0, 2) * point.z + a(0, 3),
               a(1, 0) * point.x + a(1, 1) * point.y + a(1, 2) * point.z + a(1, 3),
               a(2, 0) * point.x + a(2, 1) * point.y + a(2, 2) * point.z + a(2, 3)};
  const float pw = a(3, 0) * point.x + a(3, 1) * point.y + a(3, 2) * point.z + a(3, 3);
  return pw != 0.0f ? p / pw : p;
}

Vec3 Mat4::MultiplyVector(Vec3 vector) const {
  const Mat4& a = *this;
  return {a(0, 0) * vector.x + a(0, 1) * vector.y + a(0, 2) * vector.z,
          a(1, 0) * vector.x + a(1, 1) * vector.y + a(1, 2) * vector.z,
          a(2, 0) * vector.x + a(2, 1) * vector.y + a(2, 2) * vector.z};
}

namespace {

// The transposed cofactor matrix (adjugate), so that a * adjugate = det(a) * identity. The
// 2x2 minors of the upper and lower row pairs are shared between the terms.
Mat4 Adjugate(const Mat4& a, float* determinant) {
  // The s minors come from rows 0 and 1, the c minors from rows 2 and 3, both numbered by column
  // pair: 01, 02, 03, 12, 13, 23. The determinant pairs each s with the c of the two remaining
  // columns, such as s1 (02) with c4 (13).
  const float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  const float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
  const float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
  const float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
  const float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
  const float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
  const float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  const float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
  const float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  const float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
  const float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
  const float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
  *determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

  Mat4 r;
  r(0, 0) = a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3;
  r(0, 1) = -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3;
  r(0, 2) = a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3;
  r(0, 3) = -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3;
  r(1, 0) = -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1;
  r(1, 1) = a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1;
  r(1, 2) = -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1;
  r(1, 3) = a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1;
  r(2, 0) = a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0;
  r(2, 1) = -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0;
  r(2, 2) = a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0;
  r(2, 3) = -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0;
  r(3, 0) = -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0;
  r(3, 1) = a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0;
  r(3, 2) = -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0;
  r(3, 3) = a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0;
  return r;
}

}  // namespace

float Mat4::Determinant() const {
  float determinant = 0.0f;
  Adjugate(*this, &determinant);
  return determinant;
}

Mat4 Mat4::Inverse() const {
  float determinant = 0.0f;
  Mat4 result = Adjugate(*this, &determinant);
  // Only an exact zero counts as singular: a uniform scale of 0.001 has a determinant near 1e-9
  // and still inverts to a scale of 1000.
  if (determinant == 0.0f) return Zero();
  const float scale = 1.0f / determinant;
  for (float& e : result.m) e *= scale;
  return result;
}

Mat4 Mat4::Transposed() const {
  Mat4 result;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) result(row, col) = (*this)(col, row);
  }
  return result;
}

}  // namespace solar
