/*
 * Runs late in the frame to turn the target's world position into canvas units and move the label
 * there, hiding it when the target or the main camera is missing.
 */
#include "scenes/world_label.h"

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace solar {

void WorldLabel::LateUpdate() {
  UiRect* rect = label.Get();
  if (rect == nullptr) return;
  const SceneObject* object = target.Get();
  const Camera* camera = Camera::Main(GetSceneObject().GetScene());
  const bool shown = object != nullptr && object->ActiveInHierarchy() && camera != nullptr;
  rect->GetSceneObject().SetActive(shown);
  if (!shown) return;
  const Vec3 screen = camera->WorldToScreenPoint(object->GetTransform().Position());
  const Canvas* canvas = rect->GetCanvas();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  rect->Anchor({0.0f, 0.0f});
  rect->pivot = {0.5f, 0.5f};
  // With a scale of 2, a target at screen (800, 600) gives (400, 300) + (0, -40) = (400, 260).
  rect->anchoredPosition = Vec2{screen.x, screen.y} * (1.0f / scale) + offset;
}

}  // namespace solar
