#pragma once

#include "platform/math/vec2.h"

namespace solar {

// What the pointer (the mouse, or the first finger) did, as a user-interface control hears it.
// Pixels, origin bottom left.
struct UiPointerEvent {
  Vec2 position;
  // Movement since the last event of this press.
  Vec2 delta;
  // Where the press began.
  Vec2 pressPosition;
  // Wheel notches, positive forward.
  float scrollNotches = 0.0f;
};

}  // namespace solar
