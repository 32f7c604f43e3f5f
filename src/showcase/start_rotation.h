#pragma once

#include "showcase/planet_spinner.h"

namespace solar {

// A spinner that circles its sun about the sun's own downward axis, so that a tilted sun tilts
// the orbit with it.
class StartRotation final : public PlanetSpinner {
 protected:
  Vec3 OrbitAxis(const SceneObject& sunObject) const override;
};

}  // namespace solar
