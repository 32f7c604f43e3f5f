#pragma once

#include <cmath>

namespace solar::skydata {

// A direction or position in double precision, in the right-handed ecliptic frame of J2000
// (x towards the March equinox, z towards ecliptic north) unless a name says otherwise.
struct SkyVector {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  SkyVector operator+(SkyVector o) const { return {x + o.x, y + o.y, z + o.z}; }
  SkyVector operator-(SkyVector o) const { return {x - o.x, y - o.y, z - o.z}; }
  SkyVector operator-() const { return {-x, -y, -z}; }
  SkyVector operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(SkyVector o) const { return x * o.x + y * o.y + z * o.z; }
  SkyVector Cross(SkyVector o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double Length() const { return std::sqrt(Dot(*this)); }
  SkyVector Unit() const {
    const double length = Length();
    return length > 0.0 ? *this * (1.0 / length) : SkyVector{};
  }
  // The component of this vector square to a unit axis.
  SkyVector Without(SkyVector axis) const { return *this - axis * Dot(axis); }
  // Turned by degrees about a unit axis, counter-clockwise seen from the axis's tip.
  SkyVector Turned(SkyVector axis, double degrees) const;

  // The same direction in the explorer's world axes, those of the star background: x towards
  // the equinox, +y ecliptic north, ecliptic longitude growing from +x towards +z. The swap of
  // two axes mirrors the frame, so a turn that is counter-clockwise about an ecliptic axis is a
  // clockwise turn about the world's image of that axis.
  SkyVector ToWorld() const { return {x, z, y}; }

  static SkyVector FromLongitudeLatitude(double longitudeDegrees, double latitudeDegrees);
  // A direction given by right ascension and declination on the J2000 equator.
  static SkyVector FromEquatorial(double rightAscensionDegrees, double declinationDegrees,
                                  double obliquityDegrees);
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

inline double ToDegrees(double radians) {
  return radians / kDegree;
}

}  // namespace solar::skydata
