#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/resources/material.h"

namespace solar {

// Draws the object's MeshHolder mesh with its materials (one per submesh; the first is used for
// a mesh without submeshes). Each renderer owns its material copies.
class MeshRenderer : public Component {
 public:
  bool enabled = true;
  std::vector<std::shared_ptr<Material>> materials;

  // The first material, or null.
  Material* GetMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
};

}  // namespace solar
