#pragma once

#include <cstdint>

namespace solar {

// Where a body takes its distance or time multiplier from: the system root, the body it
// orbits, or itself.
enum class PlanetMetric : int32_t { AsSolarSystem = 0, AsRoundAbout = 1, Custom = 2 };

}  // namespace solar
