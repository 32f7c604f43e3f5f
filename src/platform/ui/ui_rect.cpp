#include "platform/ui/ui_rect.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace solar {

Canvas* UiRect::GetCanvas() const {
  return GetSceneObject().GetComponentInParent<Canvas>();
}

ScreenRect UiRect::ScreenRectangle() const {
  const Canvas* canvas = GetCanvas();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;

  ScreenRect parent = canvas != nullptr ? canvas->ScreenRectangle() : ScreenRect{};
  const Transform* above = GetTransform().Parent();
  if (above != nullptr) {
    if (const UiRect* parentRect = above->GetSceneObject().GetComponentInParent<UiRect>()) {
      parent = parentRect->ScreenRectangle();
    }
  }

  const float left = parent.x + parent.width * anchorMin.x;
  const float right = parent.x + parent.width * anchorMax.x;
  const float bottom = parent.y + parent.height * anchorMin.y;
  const float top = parent.y + parent.height * anchorMax.y;
  const float width = (right - left) + sizeDelta.x * scale;
  const float height = (top - bottom) + sizeDelta.y * scale;
  // The anchors' reference point is where the pivot would sit inside the anchor span.
  const float pivotX = left + (right - left) * pivot.x + anchoredPosition.x * scale;
  const float pivotY = bottom + (top - bottom) * pivot.y + anchoredPosition.y * scale;
  return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

}  // namespace solar
