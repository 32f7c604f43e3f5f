#pragma once

#include <string_view>

#include "platform/input/input_state.h"
#include "platform/input/touch.h"
#include "platform/math/vec2.h"

namespace solar {

// The input of the current frame, as the system code reads it. Hosts fill State() through a
// source before each frame. Only button 0 (the primary button) is reported.
class Input {
 public:
  static bool GetMouseButtonDown(int button) { return button == 0 && state_.ButtonPressed(); }
  static bool GetMouseButtonUp(int button) { return button == 0 && state_.ButtonReleased(); }
  static bool GetMouseButton(int button) { return button == 0 && state_.ButtonHeld(); }
  static float GetAxis(std::string_view name) { return state_.Axis(name); }
  // Pixels, origin bottom left.
  static Vec2 MousePosition() { return state_.PointerPosition(); }
  static int TouchCount() { return static_cast<int>(state_.Touches().size()); }
  // A copy of touch i; a default touch when there is none of that index.
  static Touch GetTouch(int index);
  static bool GetKey(std::string_view name) { return state_.KeyHeld(name); }
  static bool GetKeyDown(std::string_view name) { return state_.KeyPressed(name); }
  static bool GetKeyUp(std::string_view name) { return state_.KeyReleased(name); }
  static int ScreenWidth();
  static int ScreenHeight();
  // An Android or iOS phone.
  static bool IsPhone();

  static InputState& State() { return state_; }
  // Nothing held, nothing pressed: the state a program starts with.
  static void Reset() { state_ = InputState(); }

 private:
  inline static InputState state_;
};

}  // namespace solar
