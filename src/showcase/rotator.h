#pragma once

#include "platform/core/behaviour.h"

namespace solar {

// Spins its object about its own up axis at a steady pace.
class Rotator : public Behaviour {
 public:
  // Degrees per second.
  float rotationSpeed = 0.0f;

  void Update() override;
};

}  // namespace solar
