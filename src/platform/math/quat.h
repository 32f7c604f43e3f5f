#pragma once

#include <cmath>
#include <numbers>

#include "platform/math/vec3.h"

namespace solar {

// A rotation as a unit quaternion (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2).
//
// Rotations follow the right-hand rule about their axis, and a vector is turned by q v q*.
// With +x right, +y up and +z forward this means AngleAxis(90, Up) turns Forward to Right and
// AngleAxis(90, Forward) turns Right to Up. Angles in the interface are in degrees.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float xValue, float yValue, float zValue, float wValue)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}

  static constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

  static constexpr Quat Identity() { return {}; }

  // The turn by degrees about axis, which need not be unit length. A zero axis gives identity.
  static Quat AngleAxis(float degrees, Vec3 axis);
  // The same for an axis that is unit length already (AngleAxis normalises first).
  static Quat AngleUnitAxis(float degrees, Vec3 unit);

  // Turns by z degrees about the z axis, then x about the x axis, then y about the y axis, the
  // axes staying fixed in the parent frame: AngleAxis(y, Up) * AngleAxis(x, Right) *
  // AngleAxis(z, Forward). Yaw, pitch and roll of a camera read directly off the angles.
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float xDegrees, float yDegrees, float zDegrees);

  // The rotation whose local +z points along forward and whose local +y lies in the plane of
  // forward and up, on up's side. When forward is parallel to up the world up is used instead;
  // when forward is vertical too, local +x stays on the world right, as for a camera pitched
  // straight up or down. A forward too short to have a direction gives identity.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

  // The smallest rotation turning the direction of from into the direction of to. Opposite
  // directions get a half turn about some axis perpendicular to from; zero vectors, identity.
  static Quat FromToRotation(Vec3 from, Vec3 to);

  // Constant-speed interpolation along the shorter arc; t is clamped to [0, 1].
  static Quat Slerp(Quat a, Quat b, float t);

  // The angle in degrees, in [0, 180], of the rotation taking a to b.
  static float Angle(Quat a, Quat b);

  // Angles (x, y, z) in degrees, each in [0, 360), with Euler(EulerAngles()) the same rotation.
  // When x is a quarter turn only y + z or y - z is defined; z is then reported as 0.
  Vec3 EulerAngles() const;

  // The reverse rotation, also for a quaternion that is not quite unit length.
  Quat Inverse() const;
  // Unit length; a quaternion too short to carry a direction gives identity. Inline: called
  // for every drawn object every frame, where a call would also cost a stalled reload.
  Quat Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    constexpr float kMinLength = 1e-6f;
    if (length < kMinLength) return Identity();
    const float s = 1.0f / length;
    return {x * s, y * s, z * s, w * s};
  }
};

constexpr float Dot(Quat a, Quat b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Hamilton product: (a * b) * v turns v by b first, then by a.
constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,  //
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,  //
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,  //
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Defined here rather than out of line: every body builds two of them a frame, and inlined the
// sine and cosine of one angle become one call.
inline Quat Quat::AngleUnitAxis(float degrees, Vec3 unit) {
  const float half = 0.5f * degrees * kDegreesToRadians;
  const float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

inline Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
  // A turn by 0 is exactly the identity, and so is a product with it: leaving such turns out
  // spares their sine and cosine (most bodies spin about one axis) and changes no bit.
  // The products keep their order and grouping, (y x) z, so that no rounding changes either.
  // The axes are unit vectors already: normalising them would give them back unchanged.
  Quat turn = yDegrees != 0.0f ? AngleUnitAxis(yDegrees, Vec3::Up()) : Identity();
  if (xDegrees != 0.0f) turn = turn * AngleUnitAxis(xDegrees, Vec3::Right());
  if (zDegrees != 0.0f) turn = turn * AngleUnitAxis(zDegrees, Vec3::Forward());
  return turn;
}

inline Quat Quat::Euler(Vec3 degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

// Turns v by q, which is taken to be unit length.
constexpr Vec3 operator*(Quat q, Vec3 v) {
  // q v q* expanded for a unit q, with u the vector part: v + 2w(u × v) + 2u × (u × v).
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

// Equal when they describe the same rotation up to rounding. q and -q are the same rotation
// (the half angle differs by a half turn), so a dot product near -1 counts as equal too.
constexpr bool operator==(Quat a, Quat b) {
  constexpr float kSameRotationDot = 0.999999f;
  const float dot = Dot(a, b);
  return dot > kSameRotationDot || dot < -kSameRotationDot;
}

}  // namespace solar
