#pragma once

#include <array>

#include "platform/core/component.h"

namespace solar {

// Where a round body really stands and how large it really is, for a scene that draws it at
// another scale (distances compressed, sizes exaggerated): the shadows that bodies throw on
// each other take their shapes from these, so that an eclipse looks as it does in the sky
// whatever the scale. Directions in the scene must be the real ones; only lengths may differ.
class TrueSphere : public Component {
 public:
  static constexpr bool kTrackedByScene = true;

  // The centre in a frame that every true sphere of the scene shares, in world units of the
  // real scale, kept in double precision so that a moon's offset survives beside a planet's
  // distance from its star.
  std::array<double, 3> centre{};
  // The radius of the equator, same unit.
  double radius = 0.0;
  // False until the body has been placed.
  bool known = false;

  // Works the sphere out when it is read, for a body whose place is itself worked out only
  // when something reads it.
  class Source {
   public:
    virtual void RefreshTrueSphere() = 0;

   protected:
    ~Source() = default;
  };
  // Null when the sphere is kept up to date as the body moves.
  Source* source = nullptr;
  // Brings the sphere up to date; what reads it calls this first.
  void Refresh() const {
    if (source != nullptr) source->RefreshTrueSphere();
  }
};

}  // namespace solar
