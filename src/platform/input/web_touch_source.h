#pragma once

#include <vector>

#include "platform/math/vec2.h"

namespace solar {

class InputState;

// Fingers on the page's canvas (browser touch events) as the input state's touches. In the
// browser the source takes those events before anything else on the page sees them: the page
// does not scroll or zoom under a finger, the browser makes up no mouse events for a tap, and
// Emscripten's GLFW does not read a finger as the mouse, so a finger is only ever a touch.
// Events queue up between frames; ApplyTo makes them the input of the frame about to run.
class WebTouchSource {
 public:
  enum class Phase { Began, Moved, Ended, Canceled };

  // Where a finger is, as the page measures it: CSS pixels from the canvas's top left corner,
  // the canvas's size in CSS pixels and in drawing pixels.
  struct PagePoint {
    double x = 0.0;
    double y = 0.0;
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    int canvasWidth = 0;
    int canvasHeight = 0;
  };

  // In the browser, starts listening to the page; one source at a time.
  WebTouchSource();
  ~WebTouchSource();
  WebTouchSource(const WebTouchSource&) = delete;
  WebTouchSource& operator=(const WebTouchSource&) = delete;

  // What the page's listeners report, one finger at a time.
  void Report(Phase phase, int fingerId, const PagePoint& point);
  // Applies the events since the last call; call after the state's BeginFrame.
  void ApplyTo(InputState& state);

  // The drawing pixel (origin bottom left) under a page point.
  static Vec2 ToPixels(const PagePoint& point);

 private:
  struct Pending {
    Phase phase;
    int fingerId;
    Vec2 position;
  };
  std::vector<Pending> pending_;
};

}  // namespace solar
