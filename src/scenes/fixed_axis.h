#pragma once

#include "platform/core/behaviour.h"
#include "platform/math/quat.h"

namespace solar {

// Keeps a globe's axis pointing the same way in space while its parent spins and circles the
// sun: the parent turns only about the vertical, and the globe takes that turn about its own
// tilted axis instead. So Earth's north pole leans the same way all year round, as it really
// does, rather than turning with the orbit.
class FixedAxis final : public Behaviour {
 public:
  // The axial tilt, in the parent's frame before any turn.
  Quat tilt;

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();
};

}  // namespace solar
