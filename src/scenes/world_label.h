#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/vec2.h"
#include "platform/ui/ui_rect.h"

namespace solar {

// Keeps a text of the interface beside an object of the scene: the label shows where the main
// camera sees the object, shifted by an offset, and only while the object is shown.
class WorldLabel : public Behaviour {
 public:
  Ref<SceneObject> target;
  // A child of a full-screen element, so that its position is counted from the screen's corner.
  Ref<UiRect> label;
  // Reference pixels from the object's centre to the label's centre.
  Vec2 offset{0.0f, -40.0f};

  void LateUpdate() override;
};

}  // namespace solar
