/*
 * Answers touch queries by index from the shared input state, with a default touch for an index
 * out of range, and forwards screen and phone queries.
 */
#include "platform/input/input.h"

#include "platform/app/platform_kind.h"
#include "platform/core/screen.h"

namespace solar {

Touch Input::GetTouch(int index) {
  const auto& touches = state_.Touches();
  if (index < 0 || static_cast<size_t>(index) >= touches.size()) return {};
  return touches[static_cast<size_t>(index)];
}

int Input::ScreenWidth() {
  return Screen::Width();
}
int Input::ScreenHeight() {
  return Screen::Height();
}
bool Input::IsPhone() {
  return PlatformKind::IsPhone();
}

}  // namespace solar
