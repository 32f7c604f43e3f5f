#include "showcase/planet_spinner.h"

#include "platform/core/transform.h"

namespace solar {

void PlanetSpinner::Update() {
  Transform& transform = GetTransform();
  const float spin = GetSceneObject().Name() == "Venus" ? RotateSpeed : -RotateSpeed;
  transform.Rotate({0.0f, spin, 0.0f}, true);
  if (const SceneObject* sunObject = sun.Get()) {
    transform.RotateAround(sunObject->GetTransform().Position(), OrbitAxis(*sunObject),
                           OrbitalSpeed);
  }
}

}  // namespace solar
