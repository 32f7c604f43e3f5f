#pragma once

#include <memory>

#include "platform/resources/mesh.h"

namespace solar::testing {

// A UV sphere of diameter 1 centred at 0, laid out like the store's sphere meshes: u the
// longitude eastward, v the latitude from the south pole (0) to the north pole (1), outward
// normals, tangents along +u.
std::shared_ptr<Mesh> MakeSphere(int segments = 32, int rings = 16);
// A flat annulus in the xz plane, outer radius 0.5, inner 0.125, normals up.
std::shared_ptr<Mesh> MakeRing(int segments = 48);

}  // namespace solar::testing
