/*
 * Builds a flat ring facing +y from pairs of inner and outer vertices walked round the circle,
 * with two triangles joining each pair to the next.
 */
#include "scenes/flat_shapes.h"

#include <cmath>
#include <numbers>

namespace solar {

std::shared_ptr<const Mesh> FlatShapes::Annulus(float inner, float outer, int sides) {
  auto mesh = std::make_shared<Mesh>("Annulus");
  // One pair more than there are sides: the last lands back on the first position but has u at 1,
  // not 0, so a texture closes without running backwards.
  for (int i = 0; i <= sides; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sides);
    const float angle = 2.0f * std::numbers::pi_v<float> * t;
    const float c = std::cos(angle), s = std::sin(angle);
    mesh->positions.push_back({inner * c, 0.0f, inner * s});
    mesh->positions.push_back({outer * c, 0.0f, outer * s});
    mesh->uvs.push_back({t, 0.0f});
    mesh->uvs.push_back({t, 1.0f});
    mesh->normals.push_back({0.0f, 1.0f, 0.0f});
    mesh->normals.push_back({0.0f, 1.0f, 0.0f});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(sides); ++i) {
    const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // Counter-clockwise seen from above (+y).
    mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
  }
  return mesh;
}

}  // namespace solar
