#include "platform/ui/ui_raycaster.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace solar {
namespace {

struct Walk {
  Vec2 point;
  std::vector<UiRaycastResult>* results;
  int drawIndex = 0;

  void Visit(SceneObject& object, int sortingOrder, bool clipped) {
    if (!object.ActiveInHierarchy()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) sortingOrder = canvas->sortingOrder;
    UiRect* rect = object.GetComponent<UiRect>();
    const int index = drawIndex++;
    if (rect != nullptr) {
      const bool inside = rect->ScreenRectangle().Contains(point);
      if (rect->raycastTarget && inside && !clipped) {
        results->push_back({Ref<UiRect>(rect), Ref<SceneObject>(&object), sortingOrder, index});
      }
      if (rect->clipChildren && !inside) clipped = true;
    }
    for (Transform* child : object.GetTransform().Children()) {
      Visit(child->GetSceneObject(), sortingOrder, clipped);
    }
  }
};

}  // namespace

void UiRaycaster::Raycast(Vec2 screenPoint, std::vector<UiRaycastResult>& results) const {
  const size_t first = results.size();
  const Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>();
  Walk walk{screenPoint, &results};
  walk.Visit(GetSceneObject(), canvas != nullptr ? canvas->sortingOrder : 0, false);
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
