#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec3.h"

namespace solar {

// One star of the background sky: a direction at infinity, how bright it looks, its colour.
struct SkyStar {
  Vec3 direction;          // unit length, world (ecliptic) axes
  float magnitude = 0.0f;  // visual magnitude: lower is brighter
  Color color = Color::White();
};

// The stars drawn behind the scene: read from the text resource "Sky/Stars" (one star a line,
// "X Y Z MAG R G B", '#' comments), or placed by a fixed rule when there is none.
class StarCatalog {
 public:
  // Lines that do not hold seven numbers are skipped; directions are normalised.
  static std::vector<SkyStar> Parse(std::string_view text);
  // A plausible sky: few bright stars, many faint ones, spread evenly. The same seed gives the
  // same sky.
  static std::vector<SkyStar> Procedural(size_t count, uint32_t seed);

  // Diameter of the drawn point in pixels at a screen scale of 1.
  static float PointSize(float magnitude);
  // Factor on the star's colour.
  static float Brightness(float magnitude);
};

}  // namespace solar
