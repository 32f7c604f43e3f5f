#include "platform/render/camera_views.h"

#include <cmath>
#include <numbers>

#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace solar {
namespace {

// The back end culls at a side a sphere this many radii past the side's plane.
constexpr double kSideSlackRadii = 1.5;
// Its tests run in float on camera-relative places: a sphere is left out only when it is
// culled with this much to spare, as a part of the lengths involved.
constexpr double kRounding = 1e-4;

}  // namespace

void CameraViews::Take(const std::vector<Camera*>& cameras) {
  views_.clear();
  for (const Camera* camera : cameras) {
    const Transform& transform = camera->GetTransform();
    View view;
    view.eye = transform.PrecisePosition();
    view.forward = transform.Forward();
    view.right = transform.Right();
    view.up = transform.Up();
    view.nearClip = camera->nearClip;
    view.farClip = camera->farClip;
    view.tanHalfHeight = std::tan(camera->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    view.tanHalfWidth = view.tanHalfHeight * camera->Aspect();
    views_.push_back(view);
  }
}

bool CameraViews::MayShow(Vec3d place, float reach, float radius) const {
  if (views_.empty()) return true;
  for (const View& view : views_) {
    if (!Culls(view, place, reach, radius)) return true;
  }
  return false;
}

bool CameraViews::Culls(const View& view, Vec3d place, float reach, float radius) {
  const Vec3d to = place - view.eye;
  const double r = radius;
  const double within = reach;
  const double spare = kRounding * (to.Length() + within + r + std::abs(view.farClip));
  auto along = [&](Vec3 axis) { return to.x * axis.x + to.y * axis.y + to.z * axis.z; };
  const double depth = along(view.forward);
  // Wherever in its reach the centre is, the sphere ends before the near plane or starts
  // beyond the far one.
  if (depth + within + r + spare < view.nearClip) return true;
  if (depth - within - r - spare > view.farClip) return true;
  // Wherever in its reach, the sphere stands wholly in front of the eye, so that the back end
  // goes on to the sides.
  if (depth - within <= r + spare) return false;
  // Off a side by more than the slack: |side| - tan * depth, which moves by at most
  // sqrt(1 + tan^2) for each unit the centre moves.
  auto offSide = [&](Vec3 axis, double tanHalf) {
    const double margin = std::abs(along(axis)) - tanHalf * depth;
    // The back end's slack is taken on the whole reach: a bound's reach holds the sphere's
    // radius as well as its centre's play.
    return margin - within * std::sqrt(1.0 + tanHalf * tanHalf) >
           kSideSlackRadii * (r + within) + spare * (1.0 + tanHalf);
  };
  return offSide(view.right, view.tanHalfWidth) || offSide(view.up, view.tanHalfHeight);
}

}  // namespace solar
