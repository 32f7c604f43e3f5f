#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace solar {

class Camera;
class LineRenderer;
class PlanetHandler;
class SolarSystemHandler;

// Draws the path of every orbiting planet and moon as a thin, faint line in its category's
// colour about its parent's current place, in whatever scale the system shows. The line is
// brightest just behind the body and fades round the orbit, and fades out at the body itself so
// as not to cross it. An orbit too small on the screen to tell from its parent is left out.
class OrbitLines final : public Behaviour {
 public:
  Ref<SolarSystemHandler> system;
  // Off: no line is drawn (the "Orbits" button).
  bool shown = true;

  // Segments of one orbit.
  static constexpr int kSegments = 180;
  // An orbit whose radius on the screen is below this many pixels is not drawn.
  static constexpr float kLeastPixelRadius = 6.0f;

  // Runs after the bodies have moved and the ship has placed the camera.
  void LateUpdate() override;

  // Planets (dwarf planets among them) and moons that go round a parent at a distance.
  static bool HasOrbitLine(const PlanetHandler& body);
  // Linear colour of a category's lines; alpha is the brightest opacity.
  static Color ColourOf(const std::string& category);
  // Opacity along the path, from the body (0) back round to the body (1), 0 to 1.
  static float Fade(float along);

 private:
  LineRenderer& LineFor(const std::string& name);
  // Whether the line was traced; false for a body too small an orbit to show.
  bool Trace(PlanetHandler& body, LineRenderer& line, const Camera* camera);

  // By body name; looked up for every orbit on every frame, so hashed.
  std::unordered_map<std::string, Ref<LineRenderer>> lines_;
};

}  // namespace solar
