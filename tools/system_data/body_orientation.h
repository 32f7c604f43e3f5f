#pragma once

#include "sky_vector.h"

namespace solar::skydata {

// How a body is drawn turned: the Euler angles of its tilt, in degrees in the explorer's world
// axes and order (z, then x, then y, about fixed axes), and its spin period in days as the
// explorer turns it.
//
// The explorer spins a tilted body about its local +y (the north pole of its map) only when
// the tilt's y angle is 0 and its z angle is not, and it also turns every orbiting body by its
// orbital angle about the orbit's axis. So a spinning body gets a tilt of the form (x, 0, z)
// and a spin period that leaves the real sidereal rate once the orbit's share is added.
struct BodyOrientation {
  SkyVector tilt;       // world Euler angles, degrees
  double rotationDays;  // 0: no spin of its own

  // A body that spins about its north pole (ecliptic) once per siderealDays, counter-clockwise
  // seen from above that pole when siderealDays > 0, clockwise when it is negative; orbitNormal
  // and orbitDays are the orbit that also turns it (orbitDays 0: none).
  static BodyOrientation Spinning(SkyVector north, double siderealDays, SkyVector orbitNormal,
                                  double orbitDays);
  // A body that shows one face to its parent: the orbit alone turns it, and longitude 0 of its
  // map looks back along directionFromParent. north is made square to that direction.
  static BodyOrientation FacingParent(SkyVector north, SkyVector directionFromParent);
};

// Euler angles (x, y, z), degrees, of the world rotation taking local +x, +y and +z to the unit
// world vectors x, y, z (a right-handed set), in the order z, then x, then y.
SkyVector EulerOfAxes(SkyVector x, SkyVector y, SkyVector z);

}  // namespace solar::skydata
