#pragma once

namespace solar {

// The primary pointer of the showcase screens: the mouse's first button, or on a touch screen
// the first finger (whose press and lift count as the button's), so the game plays the same
// with a mouse and with a finger. Its position is Input::MousePosition(), which follows the
// first finger while the screen is touched.
class PrimaryPointer {
 public:
  // Pressed in this frame.
  static bool Pressed();
  // Let go in this frame.
  static bool Released();
};

}  // namespace solar
