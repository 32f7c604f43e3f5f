#include "bodies/motion_cache.h"

#include <cmath>

namespace solar {
namespace {

constexpr double kSecondsPerDay = 24.0 * 60.0 * 60.0;

}  // namespace

double MotionCache::AngleStep(float frameTime, float periodDays, float timeMultiplier) {
  // A stopped clock makes the turn last for ever: no step, rather than a division by zero.
  if (timeMultiplier == 0.0f) return 0.0;
  const double turnSeconds = std::abs(double{periodDays} * kSecondsPerDay) / timeMultiplier;
  const double sign = periodDays >= 0.0f ? 1.0 : -1.0;
  const double step = double{frameTime} * 360.0 / turnSeconds * sign;
  // Too fast to be anything but a blur (or a clock without end): no step to show.
  return std::isfinite(step) ? step : 0.0;
}

}  // namespace solar
