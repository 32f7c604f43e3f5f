#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec2.h"
#include "platform/ui/ui_raycast_result.h"

namespace solar {

// The hit test of the user interface: the elements at or below its object that are raycast
// targets and lie under a screen point, front-most first (a higher canvas sorting order first,
// then later in drawing order first). Elements on inactive objects and parts of elements
// outside a clipping ancestor are not hit.
class UiRaycaster : public Component {
 public:
  void Raycast(Vec2 screenPoint, std::vector<UiRaycastResult>& results) const;
  std::vector<UiRaycastResult> Raycast(Vec2 screenPoint) const;
};

}  // namespace solar
