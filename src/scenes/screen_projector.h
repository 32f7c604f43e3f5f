#pragma once

#include "platform/math/mat4.h"
#include "platform/math/vec3.h"

namespace solar {

class Camera;

// One camera's view worked out once for a frame's many questions about where things show:
// the guides ask it for every body, so each answer costs a matrix-vector product, not the
// camera's matrices rebuilt every time.
class ScreenProjector {
 public:
  explicit ScreenProjector(const Camera& camera);

  // x, y the screen point in pixels (origin at the bottom left), z the distance in front of
  // the camera (negative behind), as Camera::WorldToScreenPoint gives it.
  Vec3 ScreenPoint(Vec3 world) const;
  // Whether any of a sphere round centre lies inside the view's four sides and in front.
  bool SphereInView(Vec3 centre, float radius) const;
  // The farthest, pixels, that the screen point of anything within radius of centre can lie
  // from the screen point of centre; infinite unless the whole sphere lies in front of the eye.
  float MostScreenOffset(Vec3 centre, float radius) const;
  // The pixels across half of the screen's height that a length takes at that distance.
  float Pixels(float length, float distance) const;
  Vec3 Eye() const { return eye_; }

 private:
  Mat4 view_;
  Vec3 eye_;
  float width_ = 0.0f;
  float height_ = 0.0f;
  // Tangents of half the vertical and horizontal fields of view, and their sides' cosines.
  float tanUp_ = 0.0f;
  float tanSide_ = 0.0f;
  float cosUp_ = 1.0f;
  float cosSide_ = 1.0f;
  float pixelsPerUnitAtOne_ = 0.0f;
};

}  // namespace solar
