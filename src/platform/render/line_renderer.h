#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"

namespace solar {

// A polyline in world space (orbits and other guides), drawn a pixel wide over what lies
// behind it and hidden by what lies in front. Each point has its own opacity, so a line can
// fade along its length.
class LineRenderer : public Component {
 public:
  static constexpr bool kTrackedByScene = true;
  bool enabled = true;
  // Linear colour; its alpha scales every point's opacity.
  Color color = Color::White();
  // World positions, joined in order.
  std::vector<Vec3> points;
  // Opacity per point, 0 to 1; points without an entry are opaque.
  std::vector<float> alphas;
};

}  // namespace solar
