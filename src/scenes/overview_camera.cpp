#include "scenes/overview_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace solar {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

}  // namespace

float OverviewCamera::FramingDistance(float radius, float fieldOfViewDegrees) {
  const float half = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f) * 0.5f * kRadians;
  return radius / std::sin(half);
}

void OverviewCamera::LateUpdate() {
  Camera* camera = GetSceneObject().GetComponent<Camera>();
  if (camera == nullptr) return;
  Vec3 centre;
  float radius = 0.0f;
  if (systemRoot) {
    centre = systemRoot->GetTransform().Position();
    for (const Transform* body : systemRoot->GetTransform().Children()) {
      if (!body->GetSceneObject().ActiveSelf()) continue;
      radius = std::max(radius, (body->Position() - centre).Length() + body->Size() * 0.5f);
    }
  }
  const float distance =
      radius > 0.0f ? FramingDistance(radius, camera->fieldOfView) * margin : idleDistance;
  const Vec3 direction{0.0f, std::sin(elevation * kRadians), -std::cos(elevation * kRadians)};
  Transform& transform = GetTransform();
  transform.SetPosition(centre + direction * distance);
  transform.LookAt(centre);
  camera->nearClip = distance * 0.002f;
  camera->farClip = distance * 4.0f;
}

}  // namespace solar
