/*
 * Generates a sphere and a flat ring as indexed triangle meshes. Both push their vertices in a
 * fixed order and then work out the indices from that order, so a change to the vertex loops has
 * to be matched in the index loops. The loops include the last segment: it repeats the first one's
 * positions but needs its own texture coordinate, 1 instead of 0.
 */
#include "support/test_meshes.h"

#include <cmath>
#include <numbers>

namespace solar::testing {

std::shared_ptr<Mesh> MakeSphere(int segments, int rings) {
  auto mesh = std::make_shared<Mesh>("TestSphere");
  const float pi = std::numbers::pi_v<float>;
  for (int ring = 0; ring <= rings; ++ring) {
    const float v = static_cast<float>(ring) / static_cast<float>(rings);
    const float latitude = (v - 0.5f) * pi;
    for (int segment = 0; segment <= segments; ++segment) {
      const float u = static_cast<float>(segment) / static_cast<float>(segments);
      const float longitude = u * 2.0f * pi;
      const Vec3 n{std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                   std::cos(latitude) * std::sin(longitude)};
      mesh->positions.push_back(n * 0.5f);
      mesh->normals.push_back(n);
      mesh->uvs.push_back({u, v});
      // The direction of growing longitude without the latitude factor, so it keeps unit length at
      // the poles too.
      mesh->tangents.push_back({-std::sin(longitude), 0.0f, std::cos(longitude), 1.0f});
    }
  }
  // With 32 segments a row is 33 vertices: ring 1, segment 1 gives a = 34, b = 35, and c = 67, d =
  // 68 one ring further north.
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t ring = 0; ring < static_cast<uint32_t>(rings); ++ring) {
    for (uint32_t segment = 0; segment < static_cast<uint32_t>(segments); ++segment) {
      const uint32_t a = ring * row + segment, b = a + 1, c = a + row, d = c + 1;
      // Anticlockwise about the outward normal.
      mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
  }
  return mesh;
}

std::shared_ptr<Mesh> MakeRing(int segments) {
  auto mesh = std::make_shared<Mesh>("TestRing");
  const float pi = std::numbers::pi_v<float>;
  for (int segment = 0; segment <= segments; ++segment) {
    const float v = static_cast<float>(segment) / static_cast<float>(segments);
    const float angle = v * 2.0f * pi;
    for (float radius : {0.125f, 0.5f}) {
      mesh->positions.push_back({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
      mesh->normals.push_back({0.0f, 1.0f, 0.0f});
      mesh->uvs.push_back({radius == 0.5f ? 1.0f : 0.0f, v});
      mesh->tangents.push_back({1.0f, 0.0f, 0.0f, 1.0f});
    }
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    // Vertices come in pairs, inner then outer: s = 1 gives 2 and 3 on one spoke, 4 and 5 on the
    // next.
    const uint32_t a = s * 2, b = a + 1, c = a + 2, d = a + 3;
    mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
  }
  return mesh;
}

}  // namespace solar::testing
