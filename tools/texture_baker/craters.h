#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "sphere_grid.h"

namespace solar::baker {

// A seeded population of impact craters, stamped into a height map (bowl, raised rim) and,
// faintly, into the colour (darker floors, brighter rims).
class Craters {
 public:
  struct Crater {
    float x, y, z;  // centre direction, unit length
    float radius;   // angular radius in radians
  };

  // `count` craters with radii between minRadius and maxRadius (radians), small ones far more
  // common (cumulative count ~ r^-2), centres spread evenly over the sphere.
  Craters(std::uint64_t seed, int count, float minRadius, float maxRadius);

  const std::vector<Crater>& List() const { return craters_; }
  // Adds the craters to `height` (one channel; units of the body's radius) and, when given,
  // shades `color` by the same profile with strength `albedo`.
  void Stamp(const SphereGrid& grid, Image& height, Image* color, float albedo) const;

  // Height of a crater's profile at distance d (in crater radii) for a crater of radius 1.
  static float Profile(float d);

 private:
  void StampOne(const Crater& c, const SphereGrid& grid, Image& height, Image* color,
                float albedo) const;

  std::vector<Crater> craters_;
};

}  // namespace solar::baker
