#pragma once

#include "platform/resources/mesh.h"

namespace solar {

// The rock an asteroid draws when the store has none of the meshes its field names: a lumpy
// twenty-sided stone of unit size. The store's own fallback is a finely divided sphere, and a
// field of thousands drawn with it would take seconds a frame.
class PlainRock {
 public:
  static constexpr const char* kName = "PlainRock";
  static const Mesh& Shape();
};

}  // namespace solar
