#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_pointer_handler.h"
#include "platform/ui/ui_raycast_result.h"

namespace solar {

class UiRaycaster;

// Sends the pointer's press, drag, release, click and wheel to the controls under it, once per
// frame, through the hit test of the UiRaycaster on its object (one is added when missing).
// The first finger stands for the pointer while the screen is touched; otherwise the mouse.
// The control under the pointer hears it come and go, so that it can show that it is there.
class UiEventSystem : public Behaviour {
 public:
  // Reference pixels the pointer must travel while pressed before a drag begins; scaled by the
  // screen's density.
  float dragThreshold = 10.0f;

  void Start() override;
  void Update() override;

  // The control that the press went to and the one dragging now, or none.
  UiPointerHandler* PressTarget() const { return pressTarget_.Get(); }
  UiPointerHandler* DragTarget() const { return dragging_ ? dragTarget_.Get() : nullptr; }
  // The pressable control under the pointer now, or none.
  UiPointerHandler* HoverTarget() const { return hoverTarget_.Get(); }

 private:
  struct Pointer {
    bool pressed = false;
    bool released = false;
    bool held = false;
    Vec2 position;
    float notches = 0.0f;
    bool touch = false;
  };

  static Pointer ReadPointer();
  UiPointerHandler* HandlerUnder(Vec2 position, uint32_t kind);
  void Press(const Pointer& pointer);
  void Move(const Pointer& pointer);
  void Release(const Pointer& pointer);
  void Hover(const Pointer& pointer);

  Ref<UiRaycaster> raycaster_;
  std::vector<UiRaycastResult> results_;
  Ref<UiPointerHandler> pressTarget_;
  Ref<UiPointerHandler> dragTarget_;
  Ref<UiPointerHandler> hoverTarget_;
  bool pressing_ = false;
  bool dragging_ = false;
  bool clickEligible_ = false;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  bool fingerLifted_ = false;
  Vec2 mouseAtLift_;
};

}  // namespace solar
