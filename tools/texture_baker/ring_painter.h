#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "ring_table.h"

namespace solar::baker {

// Paints a ring strip (RGBA): u across the width is the ring mesh's u, so texel column c covers
// radius outer x (0.25 + 0.75 u); every row is the same radial profile.
class RingPainter {
 public:
  static constexpr double kInnerFraction = 0.25;

  // `outerKm` is the ring body's outer radius. Features narrower than a texel are widened to
  // one texel so that thin rings stay visible at every size; fine ringlets come from seeded
  // noise along the radius.
  static Image Paint(const std::vector<RingTable::Feature>& features, double outerKm, int width,
                     int height, std::uint64_t seed);
  // Radius in km at the centre of column `x` of a strip `width` texels wide.
  static double RadiusAt(double outerKm, int x, int width);
};

}  // namespace solar::baker
