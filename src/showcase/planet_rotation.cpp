#include "showcase/planet_rotation.h"

#include "platform/core/transform.h"

namespace solar {

Vec3 PlanetRotation::OrbitAxis(const SceneObject& sunObject) const {
  if (GetSceneObject().Name() == "Neptune") return -sunObject.GetTransform().Up();
  return {0.0f, -1.0f, 0.0f};
}

}  // namespace solar
