#pragma once

#include "platform/core/component.h"
#include "platform/math/vec3.h"

namespace solar {

// A box that ray casts hit, in its object's local units (rotated and scaled with the object).
class BoxCollider : public Component {
 public:
  // The scene keeps a list of these for its per-frame passes.
  static constexpr bool kTrackedByScene = true;

  bool enabled = true;
  Vec3 center;
  Vec3 size{1.0f, 1.0f, 1.0f};
};

}  // namespace solar
