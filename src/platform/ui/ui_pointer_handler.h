#pragma once

#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/ui/ui_pointer_event.h"

namespace solar {

// A control that hears the pointer: the event system finds, for each event, the nearest
// handler at or above the element under the pointer that takes that kind of event.
class UiPointerHandler : public Behaviour {
 public:
  enum Takes : uint32_t { kPress = 1, kClick = 2, kDrag = 4, kScroll = 8 };

  // A control that is not interactable lets events pass to the handlers above it.
  bool interactable = true;

  virtual uint32_t TakenEvents() const = 0;

  // The pointer came onto this control (the front-most one under it) or went off it.
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown(const UiPointerEvent&) {}
  virtual void OnPointerUp(const UiPointerEvent&) {}
  // Press and release on this control, without a drag that some other control took.
  virtual void OnPointerClick(const UiPointerEvent&) {}
  virtual void OnBeginDrag(const UiPointerEvent&) {}
  virtual void OnDrag(const UiPointerEvent&) {}
  virtual void OnEndDrag(const UiPointerEvent&) {}
  virtual void OnScroll(const UiPointerEvent&) {}
};

}  // namespace solar
