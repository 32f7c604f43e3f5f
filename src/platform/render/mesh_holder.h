#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/resources/mesh.h"

namespace solar {

// The mesh an object draws. Several objects may hold the same mesh.
class MeshHolder : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;
};

}  // namespace solar
