#pragma once

#include <functional>
#include <vector>

#include "platform/math/vec2.h"

struct GLFWwindow;

namespace solar {

class InputState;

// Mouse and keyboard of a GLFW window (on the desktop and, through Emscripten's GLFW, in the
// browser). It installs the window's input callbacks, passing on to any callbacks that were
// there before, and queues what they report; BeginFrame makes the queued events the input of
// the frame about to run. The window must outlive the source.
class GlfwInputSource {
 public:
  explicit GlfwInputSource(GLFWwindow* window);
  ~GlfwInputSource();
  GlfwInputSource(const GlfwInputSource&) = delete;
  GlfwInputSource& operator=(const GlfwInputSource&) = delete;

  // Call once before each frame, after polling the window's events: fills Input::State().
  void BeginFrame();
  void BeginFrame(InputState& state);

  // A cursor position in window coordinates (origin top left, screen units) as framebuffer
  // pixels with the origin at the bottom left; high-density displays have more pixels than
  // screen units.
  static Vec2 ToPixels(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                       int framebufferHeight);

 private:
  struct Callbacks;
  friend struct Callbacks;

  GLFWwindow* window_;
  std::vector<std::function<void(InputState&)>> pending_;
};

}  // namespace solar
