#pragma once

#include "platform/math/vec2.h"

namespace solar {

// Where a finger is in its contact with the screen, as seen in one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the touch screen in one frame. Positions are pixels, origin bottom left.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  // Movement since the previous frame, pixels; zero in the frame the touch began.
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace solar
