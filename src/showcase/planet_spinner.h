#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/vec3.h"

namespace solar {

// What the showcase's spinners share: each frame the object turns about its own up axis ("Venus"
// the other way) and, when it has a sun, travels round the sun's position. Per frame, not
// scaled by the frame time. The orbit's axis is each spinner's own.
class PlanetSpinner : public Behaviour {
 public:
  // Spin, degrees per frame.
  float RotateSpeed = 0.0f;
  // Travel round the sun, degrees per frame.
  float OrbitalSpeed = 0.0f;
  // The object circled; none: the object only spins.
  Ref<SceneObject> sun;

  void Update() override;

 protected:
  virtual Vec3 OrbitAxis(const SceneObject& sunObject) const = 0;
};

}  // namespace solar
