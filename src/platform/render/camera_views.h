#pragma once

#include <vector>

#include "platform/math/vec3.h"
#include "platform/math/vec3d.h"

namespace solar {

class Camera;

// The views of one frame's cameras, for leaving out of the draw list what none of them can
// show before its place is even worked out. A sphere counts as shown unless every view culls
// it as the GPU back end does (outside the depth range, or off a side of the view with that
// back end's allowance), so that leaving it out changes no picture.
class CameraViews {
 public:
  void Take(const std::vector<Camera*>& cameras);
  // Whether some view may show a sphere of this radius whose centre lies within reach of
  // place, or, with a radius of 0, any sphere that lies wholly within reach of place. With no
  // views, everything may show.
  bool MayShow(Vec3d place, float reach, float radius) const;

 private:
  struct View {
    Vec3d eye;
    Vec3 forward, right, up;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    // Half the view's height and width at a depth of one.
    float tanHalfHeight = 0.0f;
    float tanHalfWidth = 0.0f;
  };
  static bool Culls(const View& view, Vec3d place, float reach, float radius);

  std::vector<View> views_;
};

}  // namespace solar
