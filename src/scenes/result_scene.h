#pragma once

namespace solar {

class Scene;

// The planet showcase: the eight planets circling a sun, an info panel for the planet pressed,
// pause and play, a way back to the menu, and a joystick that turns the view.
class ResultScene {
 public:
  static constexpr const char* kPath = "Solar/Scenes/Result";
  static void Build(Scene& scene);
};

}  // namespace solar
