#pragma once

#include <memory>

#include "platform/resources/mesh.h"

namespace solar {

// Flat meshes the menu draws with: rings lying in the object's x-z plane, facing +y.
class FlatShapes {
 public:
  // A band between two radii (object units) round the centre, of the given number of sides;
  // inner 0 gives a filled disc.
  static std::shared_ptr<const Mesh> Annulus(float inner, float outer, int sides);
};

}  // namespace solar
