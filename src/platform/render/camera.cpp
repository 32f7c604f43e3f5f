#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/render_texture.h"

namespace solar {

int Camera::PixelWidth() const {
  return targetTexture != nullptr ? targetTexture->Width() : Screen::Width();
}

int Camera::PixelHeight() const {
  return targetTexture != nullptr ? targetTexture->Height() : Screen::Height();
}

float Camera::Aspect() const {
  return static_cast<float>(std::max(PixelWidth(), 1)) /
         static_cast<float>(std::max(PixelHeight(), 1));
}

Mat4 Camera::ViewMatrix() const {
  const Transform& transform = GetTransform();
  return Mat4::View(transform.Position(), transform.Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
  return Mat4::Perspective(fieldOfView, Aspect(), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
  const Vec3 nearPoint = ScreenToWorldPoint({screenPoint.x, screenPoint.y, nearClip});
  const Vec3 farPoint = ScreenToWorldPoint({screenPoint.x, screenPoint.y, farClip});
  return Ray{nearPoint, (farPoint - nearPoint).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 view = ViewMatrix().MultiplyPoint(world);
  const Vec3 ndc = ProjectionMatrix().MultiplyPoint(view);
  const float width = static_cast<float>(PixelWidth());
  const float height = static_cast<float>(PixelHeight());
  // Behind the camera the divide mirrors x and y; the depth sign tells callers so.
  return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, -view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const float width = static_cast<float>(std::max(PixelWidth(), 1));
  const float height = static_cast<float>(std::max(PixelHeight(), 1));
  const Vec3 ndc{screen.x / width * 2.0f - 1.0f, screen.y / height * 2.0f - 1.0f, 0.0f};
  // Unproject a point on the near plane, then walk along its view ray to the asked distance.
  const Mat4 inverseProjection = ProjectionMatrix().Inverse();
  const Vec3 viewNear = inverseProjection.MultiplyPoint({ndc.x, ndc.y, -1.0f});
  const Vec3 viewAtDistance = viewNear * (screen.z / -viewNear.z);
  return ViewMatrix().Inverse().MultiplyPoint(viewAtDistance);
}

Camera* Camera::Main(const Scene& scene) {
  Camera* main = nullptr;
  for (Camera* camera : scene.All<Camera>()) {
    if (!camera->enabled || !camera->isMain || !camera->GetSceneObject().ActiveInHierarchy())
      continue;
    // Of several, the first in hierarchy order.
    if (main == nullptr || scene.HierarchyBefore(camera->GetSceneObject(), main->GetSceneObject()))
      main = camera;
  }
  return main;
}

}  // namespace solar
