#pragma once

#include <cmath>

namespace solar {

// A position or offset in a plane, such as a point on the screen.
struct Vec2 {
  // Same tolerance as Vec3: vectors closer than this (squared distance) compare equal.
  static constexpr float kEqualSqrDistance = 1e-10f;

  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  float Length() const { return std::sqrt(SqrLength()); }
  constexpr float SqrLength() const { return x * x + y * y; }
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
  return a += b;
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
  return a -= b;
}
constexpr Vec2 operator*(Vec2 v, float s) {
  return v *= s;
}
constexpr Vec2 operator*(float s, Vec2 v) {
  return v *= s;
}
constexpr Vec2 operator/(Vec2 v, float s) {
  return v /= s;
}

// Approximate: true when the two are within sqrt(kEqualSqrDistance) of each other.
constexpr bool operator==(Vec2 a, Vec2 b) {
  return (a - b).SqrLength() < Vec2::kEqualSqrDistance;
}

}  // namespace solar
