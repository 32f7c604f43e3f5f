#pragma once

#include "platform/core/component.h"

namespace solar {

// Marks an object (and the colliders on it and below it) as one body for ray casts. Nothing is
// simulated: the flags are kept for what a scene asks of the body.
class PhysicsBody : public Component {
 public:
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  bool useGravity = true;

  void FreezeAll() {
    freezePositionX = freezePositionY = freezePositionZ = true;
    freezeRotationX = freezeRotationY = freezeRotationZ = true;
  }
  bool AllFrozen() const {
    return freezePositionX && freezePositionY && freezePositionZ && freezeRotationX &&
           freezeRotationY && freezeRotationZ;
  }
};

}  // namespace solar
