#include "showcase/primary_pointer.h"

#include "platform/input/input.h"

namespace solar {

bool PrimaryPointer::Pressed() {
  if (Input::GetMouseButtonDown(0)) return true;
  return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

bool PrimaryPointer::Released() {
  if (Input::GetMouseButtonUp(0)) return true;
  if (Input::TouchCount() == 0) return false;
  const TouchPhase phase = Input::GetTouch(0).phase;
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace solar
