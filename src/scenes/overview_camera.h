#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace solar {

// Keeps its camera on the whole system: seen from above at an angle, far enough that every
// body under the root fits the view (asteroids aside), with clip planes that follow the distance.
class OverviewCamera final : public Behaviour {
 public:
  Ref<SceneObject> systemRoot;
  // Height of the view above the orbital plane, degrees.
  float elevation = 35.0f;
  // Room left round the outermost body, as a factor on the distance.
  float margin = 1.15f;
  // Distance from the centre while nothing is loaded, system length units.
  float idleDistance = 500.0f;

  void LateUpdate() override;
  // The distance at which a sphere of the radius fills the vertical field of view.
  static float FramingDistance(float radius, float fieldOfViewDegrees);
};

}  // namespace solar
