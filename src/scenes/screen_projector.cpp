#include "scenes/screen_projector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace solar {

ScreenProjector::ScreenProjector(const Camera& camera)
    : view_(camera.ViewMatrix()),
      eye_(camera.GetTransform().Position()),
      width_(static_cast<float>(camera.PixelWidth())),
      height_(static_cast<float>(camera.PixelHeight())) {
  tanUp_ = std::tan(camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  tanSide_ = tanUp_ * camera.Aspect();
  cosUp_ = 1.0f / std::sqrt(1.0f + tanUp_ * tanUp_);
  cosSide_ = 1.0f / std::sqrt(1.0f + tanSide_ * tanSide_);
  pixelsPerUnitAtOne_ = 0.5f * height_ / std::max(tanUp_, 1e-6f);
}

Vec3 ScreenProjector::ScreenPoint(Vec3 world) const {
  const Vec3 view = view_.MultiplyPoint(world);
  const float depth = -view.z;
  // As the projection does: the divide by the depth mirrors points behind the camera.
  const float divide = depth != 0.0f ? depth : 1e-30f;
  const float x = view.x / (divide * std::max(tanSide_, 1e-6f));
  const float y = view.y / (divide * std::max(tanUp_, 1e-6f));
  return {(x * 0.5f + 0.5f) * width_, (y * 0.5f + 0.5f) * height_, depth};
}

bool ScreenProjector::SphereInView(Vec3 centre, float radius) const {
  const Vec3 view = view_.MultiplyPoint(centre);
  const float depth = -view.z;
  if (depth < -radius) return false;
  // The distance of the centre outside each side's plane, which passes through the eye.
  if ((std::abs(view.y) - depth * tanUp_) * cosUp_ > radius) return false;
  if ((std::abs(view.x) - depth * tanSide_) * cosSide_ > radius) return false;
  return true;
}

float ScreenProjector::MostScreenOffset(Vec3 centre, float radius) const {
  const Vec3 view = view_.MultiplyPoint(centre);
  const float depth = -view.z;
  if (!(depth > radius)) return std::numeric_limits<float>::infinity();
  // A point d from the centre lands f (d.xy - (c.xy / c.z) d.z) / (c.z + d.z) from the centre's
  // screen point, f the pixels per unit at depth 1 along each side.
  const float off = std::sqrt(view.x * view.x + view.y * view.y) / depth;
  const float perUnit =
      std::max(0.5f * width_ / std::max(tanSide_, 1e-6f), 0.5f * height_ / std::max(tanUp_, 1e-6f));
  return perUnit * radius * (1.0f + off) / (depth - radius);
}

float ScreenProjector::Pixels(float length, float distance) const {
  return length * pixelsPerUnitAtOne_ / std::max(distance, 1e-6f);
}

}  // namespace solar
