#pragma once

#include "showcase/planet_spinner.h"

namespace solar {

// A showcase planet's spinner: it circles the sun about the world's downward axis; "Neptune"
// about the sun's own downward axis.
class PlanetRotation final : public PlanetSpinner {
 protected:
  Vec3 OrbitAxis(const SceneObject& sunObject) const override;
};

}  // namespace solar
