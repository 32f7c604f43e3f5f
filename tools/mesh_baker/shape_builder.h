#pragma once

#include "platform/resources/mesh.h"

namespace solar {

// The generated shapes of the resource store, in the object's local units, triangles wound so
// that Cross(b - a, c - a) points out of the shape.
class ShapeBuilder {
 public:
  // Diameter 1, centred at 0; u the longitude 0..1 (0 on +x, growing towards +z), v the
  // latitude 0 at the south pole .. 1 at the north. The seam column and the pole rows are
  // duplicated vertices with equal positions and normals, so nothing cracks.
  static Mesh UvSphere(int segments, int rings);
  // A flat annulus in the xz plane facing +y: outer radius 0.5, inner 0.125; u 0 at the inner
  // edge .. 1 at the outer, v the angle 0..1.
  static Mesh Ring(int around, int across);
  // Lumpy rock number `number` (the same shape at every subdivision count): an icosphere
  // subdivided `subdivisions` times (20 * 4^n triangles), displaced by seeded noise and a few
  // craters, centred and scaled so that its longest side is 1.
  static Mesh Asteroid(int number, int subdivisions);
};

}  // namespace solar
