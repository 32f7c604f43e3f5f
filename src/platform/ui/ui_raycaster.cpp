#include "platform/ui/ui_raycaster.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace solar {
namespace {

// Each rectangle is placed in its parent's, which the walk carries down, so the cost is one
// placement per element rather than one per element and ancestor.
struct Walk {
  Vec2 point;
  std::vector<UiRaycastResult>* results;
  float scale = 1.0f;
  int drawIndex = 0;

  void Visit(SceneObject& object, ScreenRect parent, int sortingOrder, bool clipped) {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) sortingOrder = canvas->sortingOrder;
    UiRect* rect = object.GetComponent<UiRect>();
    const int index = drawIndex++;
    if (rect != nullptr) {
      parent = rect->RectangleIn(parent, scale);
      const bool inside = parent.Contains(point);
      if (rect->raycastTarget && inside && !clipped) {
        results->push_back({Ref<UiRect>(rect), Ref<SceneObject>(&object), sortingOrder, index});
      }
      if (rect->clipChildren && !inside) clipped = true;
    }
    for (Transform* child : object.GetTransform().Children()) {
      Visit(child->GetSceneObject(), parent, sortingOrder, clipped);
    }
  }
};

}  // namespace

void UiRaycaster::Raycast(Vec2 screenPoint, std::vector<UiRaycastResult>& results) const {
  const size_t first = results.size();
  const Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>();
  Walk walk{screenPoint, &results, canvas != nullptr ? canvas->ScaleFactor() : 1.0f};
  // The rectangle the raycaster's own object sits in: its parent's, or the screen.
  ScreenRect start = canvas != nullptr ? canvas->ScreenRectangle() : ScreenRect{};
  const Transform* above = GetTransform().Parent();
  if (const UiRect* parentRect =
          above != nullptr ? above->GetSceneObject().GetComponentInParent<UiRect>() : nullptr) {
    start = parentRect->ScreenRectangle();
  }
  walk.Visit(GetSceneObject(), start, canvas != nullptr ? canvas->sortingOrder : 0, false);
  std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(),
                   [](const UiRaycastResult& a, const UiRaycastResult& b) {
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
                     return a.drawIndex > b.drawIndex;
                   });
}

std::vector<UiRaycastResult> UiRaycaster::Raycast(Vec2 screenPoint) const {
  std::vector<UiRaycastResult> results;
  Raycast(screenPoint, results);
  return results;
}

}  // namespace solar
