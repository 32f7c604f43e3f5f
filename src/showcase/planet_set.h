#pragma once

#include "platform/core/behaviour.h"

namespace solar {

// Puts a carousel planet back at its home in the carousel when the player lets go of it.
class PlanetSet : public Behaviour {
 public:
  void Update() override;
};

}  // namespace solar
