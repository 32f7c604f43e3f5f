#pragma once

#include <cstdint>
#include <cstring>

#include "platform/math/vec3.h"

namespace solar {

// What a body's motion would otherwise work out anew every frame from values that seldom
// change: its unit axes and the turns one frame adds to its spin and its orbit. Each is worked
// out again only when a value it comes from changes, so the results are exactly those of
// working them out every time.
class MotionCache {
 public:
  Vec3 Spin(Vec3 rotationAxial) { return spin_.Get(rotationAxial); }
  Vec3 Direction(Vec3 direction) { return direction_.Get(direction); }
  // The unit axis of the orbit; orbitalAxis() gives it unnormalised from the two directions.
  template <class Axis>
  Vec3 Orbit(Vec3 direction, Vec3 periodDirection, Axis orbitalAxis) {
    if (!orbitKnown_ || !Same(direction, orbitDirection_) ||
        !Same(periodDirection, orbitPeriodDirection_)) {
      // Normalised twice, as turning about an axis through a point does before turning.
      orbit_ = orbitalAxis().Normalized().Normalized();
      orbitTurns_ = !(orbit_ == Vec3::Zero());
      orbitDirection_ = direction;
      orbitPeriodDirection_ = periodDirection;
      orbitKnown_ = true;
    }
    return orbit_;
  }
  // Whether the axis that Orbit gave last is long enough to turn about.
  bool OrbitTurns() const { return orbitTurns_; }

  // Degrees one frame adds to the spin and to the orbit, as AngleStep gives them.
  double SpinStep(float frameTime, float periodDays, float timeMultiplier) {
    return spinStep_.Get(frameTime, periodDays, timeMultiplier);
  }
  double OrbitStep(float frameTime, float periodDays, float timeMultiplier) {
    return orbitStep_.Get(frameTime, periodDays, timeMultiplier);
  }

  // The turn in degrees that a frame of frameTime seconds adds for a period in days, the clock
  // running timeMultiplier times real time; the period's sign gives the sense. Worked in
  // double: a period of a tiny fraction of a day makes a turn beyond any float.
  static double AngleStep(float frameTime, float periodDays, float timeMultiplier);

 private:
  // Bit for bit, so that 0 and -0 (and every NaN) count as changes; cheaper than comparing
  // floats, which must branch for NaN.
  // (memcpy rather than std::bit_cast, which the browser build's libc++ lacks)
  static uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  static bool SameBits(float a, float b) { return Bits(a) == Bits(b); }
  static bool Same(Vec3 a, Vec3 b) {
    return ((Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z))) == 0;
  }

  struct Unit {
    Vec3 source;
    Vec3 unit;
    bool known = false;
    Vec3 Get(Vec3 v) {
      if (!known || !Same(v, source)) {
        source = v;
        unit = v.Normalized();
        known = true;
      }
      return unit;
    }
  };

  struct Step {
    float frameTime = 0.0f;
    float periodDays = 0.0f;
    float timeMultiplier = 0.0f;
    double degrees = 0.0;
    bool known = false;
    double Get(float time, float period, float multiplier) {
      if (!known || !SameBits(time, frameTime) || !SameBits(period, periodDays) ||
          !SameBits(multiplier, timeMultiplier)) {
        frameTime = time;
        periodDays = period;
        timeMultiplier = multiplier;
        degrees = AngleStep(time, period, multiplier);
        known = true;
      }
      return degrees;
    }
  };

  Unit spin_;
  Unit direction_;
  Step spinStep_;
  Step orbitStep_;
  Vec3 orbit_;
  Vec3 orbitDirection_;
  Vec3 orbitPeriodDirection_;
  bool orbitKnown_ = false;
  bool orbitTurns_ = false;
};

}  // namespace solar
