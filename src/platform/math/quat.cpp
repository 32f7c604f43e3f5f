#include "platform/math/quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace solar {
namespace {

constexpr double kRadiansToDegrees = 180.0 / std::numbers::pi;

Quat Negated(Quat q) {
  return {-q.x, -q.y, -q.z, -q.w};
}

Quat Scaled(Quat q, float s) {
  return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quat Sum(Quat a, Quat b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// The quaternion of the rotation matrix whose columns are the images of the x, y and z axes,
// which must be orthonormal and right-handed. Works from the largest of w, x, y, z so that
// the division is never by a small number.
Quat FromBasis(Vec3 xAxis, Vec3 yAxis, Vec3 zAxis) {
  const float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
  const float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
  const float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    const float s = 2.0f * std::sqrt(trace + 1.0f);
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

// Maps an angle in degrees into [0, 360). The final check catches values a hair below zero,
// which land on 360 once rounded to float.
float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const auto result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  const Vec3 unit = axis.Normalized();
  if (unit == Vec3::Zero()) return Identity();
  return AngleUnitAxis(degrees, unit);
}

Vec3 Quat::EulerAngles() const {
  // Read off the rotation matrix Ry(y) Rx(x) Rz(z), whose entries are
  //   m12 = -sin x,  m02 = sin y cos x,  m22 = cos y cos x,  m10 = cos x sin z,
  //   m11 = cos x cos z, and with z = 0: m00 = cos y, m20 = -sin y.
  // Double precision keeps the angles accurate near the quarter turns of x, where the float
  // entries would lose most of their digits to cancellation.
  const double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                  static_cast<double>(z) * z + static_cast<double>(w) * w);
  if (length == 0.0) return Vec3::Zero();
  const double qx = x / length, qy = y / length, qz = z / length, qw = w / length;
  const double m12 = 2.0 * (qy * qz - qx * qw);
  const double m02 = 2.0 * (qx * qz + qy * qw);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
  const double cosX = std::hypot(m02, m22);
  const double angleX = std::atan2(-m12, cosX);
  double angleY = 0.0;
  double angleZ = 0.0;
  // Below this, cos x is rounding noise and y and z cannot be told apart.
  constexpr double kGimbalCos = 1e-7;
  if (cosX > kGimbalCos) {
    angleY = std::atan2(m02, m22);
    angleZ = std::atan2(2.0 * (qx * qy + qz * qw), 1.0 - 2.0 * (qx * qx + qz * qz));
  } else {
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m20 = 2.0 * (qx * qz - qy * qw);
    angleY = std::atan2(-m20, m00);
  }
  return {WrapDegrees(angleX * kRadiansToDegrees), WrapDegrees(angleY * kRadiansToDegrees),
          WrapDegrees(angleZ * kRadiansToDegrees)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 zAxis = forward.Normalized();
  if (zAxis == Vec3::Zero()) return Identity();
  // Cross products of unit vectors this short mean the two are (nearly) parallel.
  constexpr float kParallelSqrLength = 1e-12f;
  Vec3 xAxis = Cross(up.Normalized(), zAxis);
  if (xAxis.SqrLength() < kParallelSqrLength) xAxis = Cross(Vec3::Up(), zAxis);
  if (xAxis.SqrLength() < kParallelSqrLength) xAxis = Vec3::Right();
  // A cross product of nearly parallel vectors is not quite perpendicular to either after
  // rounding; make it so before it becomes a basis vector.
  xAxis -= zAxis * Dot(xAxis, zAxis);
  xAxis /= xAxis.Length();
  const Vec3 yAxis = Cross(zAxis, xAxis);
  return FromBasis(xAxis, yAxis, zAxis);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized();
  const Vec3 b = to.Normalized();
  if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
  const float cosAngle = Dot(a, b);
  // Rounding leaves a × b slightly out of the plane perpendicular to a. For nearly opposite
  // directions the cross product is short, so that error tilts the axis enough for the turn
  // to miss b; removing the part along a avoids it.
  Vec3 axis = Cross(a, b);
  axis -= a * Dot(axis, a);
  const float sinAngle = axis.Length();
  // Only for (numerically) exactly parallel or opposite vectors is there no axis at all.
  constexpr float kNoAxisLength = 1e-15f;
  if (sinAngle < kNoAxisLength) {
    if (cosAngle > 0.0f) return Identity();
    // Any axis perpendicular to a serves for the half turn.
    axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 0.25f) axis = Cross(Vec3::Up(), a);
    axis = axis.Normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // atan2 keeps the angle accurate at both ends, where acos or 1 + cos would lose it.
  const float half = 0.5f * std::atan2(sinAngle, cosAngle);
  const Vec3 v = axis * (std::sin(half) / sinAngle);
  return {v.x, v.y, v.z, std::cos(half)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  a = a.Normalized();
  b = b.Normalized();
  float cosAngle = Dot(a, b);
  if (cosAngle < 0.0f) {
    b = Negated(b);
    cosAngle = -cosAngle;
  }
  // For nearly equal rotations sin(angle) vanishes; a normalised straight blend is then as
  // good as exact.
  constexpr float kNearlyEqualCos = 0.9995f;
  if (cosAngle > kNearlyEqualCos) {
    return Sum(Scaled(a, 1.0f - t), Scaled(b, t)).Normalized();
  }
  const float angle = std::acos(cosAngle);
  const float sinAngle = std::sin(angle);
  const float weightA = std::sin((1.0f - t) * angle) / sinAngle;
  const float weightB = std::sin(t * angle) / sinAngle;
  return Sum(Scaled(a, weightA), Scaled(b, weightB)).Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The relative rotation's half angle from atan2 rather than acos of the dot product, which
  // would lose small angles entirely.
  const Quat d = a.Inverse() * b.Normalized();
  const float sinHalf = Vec3{d.x, d.y, d.z}.Length();
  const float cosHalf = std::abs(d.w);
  return 2.0f * std::atan2(sinHalf, cosHalf) / Quat::kDegreesToRadians;
}

Quat Quat::Inverse() const {
  const Quat unit = Normalized();
  return {-unit.x, -unit.y, -unit.z, unit.w};
}

}  // namespace solar
