#pragma once

#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace solar {

// A 4x4 transform acting on column vectors, so (a * b) applies b first.
struct Mat4 {
  // Column-major: element (row, col) lives at m[col * 4 + row], the layout OpenGL takes
  // without transposing. The translation is m[12], m[13], m[14]. Starts as identity.
  float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

  static constexpr Mat4 Identity() { return {}; }

  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }

  static Mat4 Translate(Vec3 offset);
  static Mat4 Rotate(Quat rotation);
  static Mat4 Scale(Vec3 factors);
  // Scales, then rotates, then translates: p -> rotation * (scale ⊙ p) + translation.
  static Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);

  // OpenGL projection: view-space points with -far <= z <= -near land at clip depth -1 (near)
  // to +1 (far) after the divide by w.
  static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  // World to view space for a camera placed by TRS(position, rotation, 1). Our cameras look
  // along their local +z while OpenGL's view space looks along -z, so the inverse placement
  // is followed by a flip of z: a point ahead of the camera at distance d ends up at z = -d,
  // with x and y still the camera's right and up.
  static Mat4 View(Vec3 position, Quat rotation);

  // Transforms a point (w = 1), dividing by the resulting w unless that is zero.
  Vec3 MultiplyPoint(Vec3 point) const;
  // Transforms a direction (w = 0): translation and projection play no part.
  Vec3 MultiplyVector(Vec3 vector) const;

  float Determinant() const;
  // The general inverse; a singular matrix gives all zeros.
  Mat4 Inverse() const;
  Mat4 Transposed() const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace solar
