#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_holder.h"
#include "platform/resources/material.h"

namespace solar {

// Draws the object's MeshHolder mesh with its materials (one per submesh; the first is used for
// a mesh without submeshes). Each renderer owns its material copies.
class MeshRenderer : public Component {
 public:
  // The scene keeps a list of these for its per-frame passes.
  static constexpr bool kTrackedByScene = true;

  bool enabled = true;
  std::vector<std::shared_ptr<Material>> materials;

  // The first material, or null.
  Material* GetMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
  // The object's MeshHolder, or null. Found once: components live as long as their object.
  const MeshHolder* Holder() const {
    if (holder_ == nullptr) holder_ = GetSceneObject().GetComponent<MeshHolder>();
    return holder_;
  }

 private:
  mutable const MeshHolder* holder_ = nullptr;
};

}  // namespace solar
