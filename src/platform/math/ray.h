#pragma once

#include "platform/math/vec3.h"

namespace solar {

// A half-line, as cast from the camera through the screen for picking.
struct Ray {
  Vec3 origin;
  // Kept as given. With a unit direction, GetPoint's distance is in world units.
  Vec3 direction;

  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace solar
