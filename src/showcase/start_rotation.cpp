#include "showcase/start_rotation.h"

#include "platform/core/transform.h"

namespace solar {

Vec3 StartRotation::OrbitAxis(const SceneObject& sunObject) const {
  return -sunObject.GetTransform().Up();
}

}  // namespace solar
