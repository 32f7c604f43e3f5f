#pragma once

namespace solar {

class Scene;

// The start menu and the planet game: the menu (explorer, game, quit), the tips, the carousel
// of the eight planets with a slot for each on a drawing of their orbits round the Sun, the
// info panel of the planet held, the way on to the showcase once all eight are placed, and the
// music that plays on through every scene.
class LoginScene {
 public:
  static constexpr const char* kPath = "Solar/Scenes/Login";
  static void Build(Scene& scene);
};

}  // namespace solar
