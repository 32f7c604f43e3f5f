#include "sky_vector.h"

namespace solar::skydata {

SkyVector SkyVector::Turned(SkyVector axis, double degrees) const {
  // Rodrigues' formula.
  const double c = std::cos(degrees * kDegree);
  const double s = std::sin(degrees * kDegree);
  return *this * c + axis.Cross(*this) * s + axis * (axis.Dot(*this) * (1.0 - c));
}

SkyVector SkyVector::FromLongitudeLatitude(double longitudeDegrees, double latitudeDegrees) {
  const double lon = longitudeDegrees * kDegree;
  const double lat = latitudeDegrees * kDegree;
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

SkyVector SkyVector::FromEquatorial(double rightAscensionDegrees, double declinationDegrees,
                                    double obliquityDegrees) {
  const SkyVector equatorial = FromLongitudeLatitude(rightAscensionDegrees, declinationDegrees);
  // Turning the equator about the equinox direction by the obliquity lays it on the ecliptic.
  return equatorial.Turned({1.0, 0.0, 0.0}, -obliquityDegrees);
}

}  // namespace solar::skydata
