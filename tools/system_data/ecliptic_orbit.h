#pragma once

#include "sky_vector.h"
#include "tsv_table.h"

namespace solar::skydata {

// A circular orbit's plane and the direction of the body from its parent at the epoch, in the
// ecliptic frame.
struct EclipticOrbit {
  SkyVector normal;     // unit; the body goes round it counter-clockwise seen from its tip
  SkyVector direction;  // unit, in the plane: from the parent towards the body at the epoch
  // The distance from the parent at the epoch over the semi-major axis: the circle through the
  // body's true place keeps its true direction as seen from the other planets too.
  double distanceRatio = 1.0;

  // Where the body heads at the epoch: square to the direction, in the plane.
  SkyVector Heading() const { return normal.Cross(direction); }

  // A planet's orbit from its mean elements at J2000 and their rates (a row of the "orbits"
  // table: i_deg, node_deg, long_perihelion_deg, e, mean_longitude_deg and its rate in arc
  // seconds per Julian century), solving Kepler's equation for the true direction.
  static EclipticOrbit FromElements(const TsvTable::Row& elements, double centuriesSinceJ2000);
  // The Moon's orbit about the Earth: the plane of its inclination and regressing node, and its
  // true direction from the leading terms of the lunar theory.
  static EclipticOrbit Lunar(double inclinationDegrees, double centuriesSinceJ2000);
  // An orbit inclined to a reference plane (given by its normal) about the ascending node of
  // that plane on the ecliptic, starting phaseDegrees past that node.
  static EclipticOrbit Inclined(SkyVector referenceNormal, double inclinationDegrees,
                                double phaseDegrees);
};

// The description's epoch, 1 January 2027, 0:00 UTC, in Julian centuries of terrestrial time
// since J2000 (1 January 2000, 12:00 TT).
double EpochCenturiesSinceJ2000();

}  // namespace solar::skydata
