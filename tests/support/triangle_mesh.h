#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/resources/mesh.h"

namespace solar::testing {

// A mesh of `count` equal triangles, for tests that count what is drawn rather than look at it.
inline std::shared_ptr<Mesh> TriangleMesh(const std::string& name, int count) {
  auto mesh = std::make_shared<Mesh>(name);
  for (int i = 0; i < count; ++i) {
    const auto base = static_cast<uint32_t>(mesh->positions.size());
    mesh->positions.insert(mesh->positions.end(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
  }
  return mesh;
}

}  // namespace solar::testing
