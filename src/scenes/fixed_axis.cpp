#include "scenes/fixed_axis.h"

#include "platform/core/transform.h"

namespace solar {

void FixedAxis::Apply() {
  Transform& transform = GetTransform();
  const Transform* parent = transform.Parent();
  const Quat turn = parent != nullptr ? parent->Rotation() : Quat::Identity();
  // World rotation tilt * turn: the parent's turn about the vertical becomes a spin about the
  // tilted axis.
  transform.SetLocalRotation(turn.Inverse() * tilt * turn);
}

}  // namespace solar
