#include "ecliptic_orbit.h"

#include <cmath>

namespace solar::skydata {
namespace {

constexpr SkyVector kEclipticNorth{0.0, 0.0, 1.0};
constexpr SkyVector kEquinox{1.0, 0.0, 0.0};

double Required(const TsvTable::Row& row, const char* column) {
  return TsvTable::Number(row, column).value_or(0.0);
}

// The eccentric anomaly for a mean anomaly, both in radians (Newton's method).
double EccentricAnomaly(double mean, double e) {
  double anomaly = mean + e * std::sin(mean);
  for (int i = 0; i < 30; ++i) {
    const double step = (anomaly - e * std::sin(anomaly) - mean) / (1.0 - e * std::cos(anomaly));
    anomaly -= step;
    if (std::abs(step) < 1e-14) break;
  }
  return anomaly;
}

// Unit normal of a plane inclined by i to the ecliptic with its ascending node at longitude
// node: the node line turned counter-clockwise by 90 degrees, lifted by i.
SkyVector PlaneNormal(double inclinationDegrees, double nodeDegrees) {
  const double i = inclinationDegrees * kDegree;
  const double node = nodeDegrees * kDegree;
  return {std::sin(i) * std::sin(node), -std::sin(i) * std::cos(node), std::cos(i)};
}

SkyVector NodeLine(double nodeDegrees) {
  return SkyVector::FromLongitudeLatitude(nodeDegrees, 0.0);
}

}  // namespace

double EpochCenturiesSinceJ2000() {
  // 9862 days from 1 January 2000 0:00 to 1 January 2027 0:00 (seven leap years), less the
  // half day to noon; TT runs 69.184 s ahead of UTC.
  constexpr double kDaysUtc = 9861.5;
  constexpr double kTtMinusUtcSeconds = 69.184;
  return (kDaysUtc + kTtMinusUtcSeconds / 86400.0) / 36525.0;
}

EclipticOrbit EclipticOrbit::FromElements(const TsvTable::Row& elements, double centuries) {
  const double e = Required(elements, "e");
  const double inclination = Required(elements, "i_deg");
  const double node = Required(elements, "node_deg");
  const double perihelion = Required(elements, "long_perihelion_deg");
  const double meanLongitude =
      Required(elements, "mean_longitude_deg") +
      Required(elements, "mean_longitude_rate_arcsec_per_century") * centuries / 3600.0;

  const double meanAnomaly = std::remainder((meanLongitude - perihelion) * kDegree, 2.0 * kPi);
  const double eccentric = EccentricAnomaly(meanAnomaly, e);
  const double trueAnomaly = 2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(eccentric / 2.0),
                                              std::sqrt(1.0 - e) * std::cos(eccentric / 2.0));
  // Argument of latitude: the angle in the plane from the ascending node to the body.
  const double latitudeArgument = ToDegrees(trueAnomaly) + perihelion - node;

  EclipticOrbit orbit;
  orbit.normal = PlaneNormal(inclination, node);
  orbit.direction = NodeLine(node).Turned(orbit.normal, latitudeArgument);
  orbit.distanceRatio = 1.0 - e * std::cos(eccentric);
  return orbit;
}

EclipticOrbit EclipticOrbit::Lunar(double inclinationDegrees, double t) {
  // Mean arguments of the lunar theory (mean ecliptic and equinox of date), degrees.
  const double meanLongitude = 218.3164477 + 481267.88123421 * t;
  const double elongation = 297.8501921 + 445267.1114034 * t;
  const double sunAnomaly = 357.5291092 + 35999.0502909 * t;
  const double moonAnomaly = 134.9633964 + 477198.8675055 * t;
  const double latitudeArgument = 93.2720950 + 483202.0175233 * t;
  const double node = 125.0445479 - 1934.1362891 * t;
  auto sinDeg = [](double degrees) { return std::sin(degrees * kDegree); };
  // The largest periodic terms: they bring the direction within about 0.1 degree.
  const double longitude = meanLongitude + 6.288774 * sinDeg(moonAnomaly) +
                           1.274027 * sinDeg(2 * elongation - moonAnomaly) +
                           0.658314 * sinDeg(2 * elongation) + 0.213618 * sinDeg(2 * moonAnomaly) -
                           0.185116 * sinDeg(sunAnomaly) - 0.114332 * sinDeg(2 * latitudeArgument);
  const double latitude = 5.128122 * sinDeg(latitudeArgument) +
                          0.280602 * sinDeg(moonAnomaly + latitudeArgument) +
                          0.277693 * sinDeg(moonAnomaly - latitudeArgument) +
                          0.173237 * sinDeg(2 * elongation - latitudeArgument);
  // From the equinox of date back to that of J2000: the general precession in longitude.
  const double precession = 5028.796195 * t / 3600.0;

  EclipticOrbit orbit;
  orbit.normal = PlaneNormal(inclinationDegrees, node - precession);
  // The circular orbit holds the true direction as nearly as its plane allows.
  const SkyVector truePlace = SkyVector::FromLongitudeLatitude(longitude - precession, latitude);
  orbit.direction = truePlace.Without(orbit.normal).Unit();
  return orbit;
}

EclipticOrbit EclipticOrbit::Inclined(SkyVector referenceNormal, double inclinationDegrees,
                                      double phaseDegrees) {
  SkyVector node = kEclipticNorth.Cross(referenceNormal).Unit();
  // A reference plane that is the ecliptic itself has no node line: the equinox serves.
  if (node.Length() == 0.0) node = kEquinox;
  EclipticOrbit orbit;
  orbit.normal = referenceNormal.Turned(node, inclinationDegrees).Unit();
  orbit.direction = node.Turned(orbit.normal, phaseDegrees);
  return orbit;
}

}  // namespace solar::skydata
