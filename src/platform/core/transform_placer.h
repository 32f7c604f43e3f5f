#pragma once

namespace solar {

class Transform;

// Works out where a transform stands and how it is turned when something reads them, for what
// moves every frame but is looked at only now and then: a body of a system of thousands, most
// of them off the screen. The transform asks once after each Transform::PlacementDue(), at its
// first read; the placer then sets the local place and turn as its own per-frame update would
// have. Set with Transform::PlaceOnRead; the placer must outlive that setting.
class TransformPlacer {
 public:
  virtual void PlaceNow(Transform& transform) = 0;

 protected:
  ~TransformPlacer() = default;
};

}  // namespace solar
