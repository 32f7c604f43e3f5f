#pragma once

#include <cassert>

namespace solar {

// A position, direction or scale in 3D. The axes follow the program's frame: +x right, +y up,
// +z forward.
struct Vec3 {
  // Vectors closer than this (squared distance) compare equal, so that values which went
  // through different but equivalent arithmetic still match.
  static constexpr float kEqualSqrDistance = 1e-10f;
  // Shorter vectors have no meaningful direction; normalising them gives zero.
  static constexpr float kNormalizeMinLength = 0.00001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

  static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }

  // Components by index: 0 is x, 1 is y, 2 is z.
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  float Length() const;
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // The unit vector in the same direction, or zero when the vector is too short to have one.
  Vec3 Normalized() const;
  // The largest component, sign included: (-5, -2, -3) gives -2.
  constexpr float MaxComponent() const {
    const float xy = x > y ? x : y;
    return xy > z ? xy : z;
  }
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
  return a += b;
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
  return a -= b;
}
constexpr Vec3 operator*(Vec3 v, float s) {
  return v *= s;
}
constexpr Vec3 operator*(float s, Vec3 v) {
  return v *= s;
}
constexpr Vec3 operator/(Vec3 v, float s) {
  return v /= s;
}

// Approximate: true when the two are within sqrt(kEqualSqrDistance) of each other.
constexpr bool operator==(Vec3 a, Vec3 b) {
  return (a - b).SqrLength() < Vec3::kEqualSqrDistance;
}

constexpr float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed: Cross(Right, Up) is Forward.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Component-wise product, as used to apply a scale.
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// Unclamped: t outside [0, 1] extrapolates along the line through a and b.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

Vec3 Normalize(Vec3 v);

}  // namespace solar
