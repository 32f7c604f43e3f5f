#pragma once

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace solar {

// One user-interface element under a screen point.
struct UiRaycastResult {
  Ref<UiRect> element;
  Ref<SceneObject> object;
  // The element's canvas sorting order, and its place in drawing order within the canvas.
  int sortingOrder = 0;
  int drawIndex = 0;
};

}  // namespace solar
