#include "body_orientation.h"

#include <algorithm>
#include <cmath>

namespace solar::skydata {
SkyVector EulerOfAxes(SkyVector x, SkyVector y, SkyVector z) {
  // With R = Ry(b) Rx(a) Rz(c): R12 = -sin a, R02 = sin b cos a, R22 = cos b cos a,
  // R10 = sin c cos a, R11 = cos c cos a (row = world axis, column = local axis).
  const double a = std::asin(std::clamp(-z.y, -1.0, 1.0));
  if (std::abs(z.y) > 1.0 - 1e-12) {
    // Local +z straight up or down: only b - c or b + c counts; put it all in b.
    return {ToDegrees(a), ToDegrees(std::atan2(-x.z, x.x)), 0.0};
  }
  return {ToDegrees(a), ToDegrees(std::atan2(z.x, z.z)), ToDegrees(std::atan2(x.y, y.y))};
}

BodyOrientation BodyOrientation::Spinning(SkyVector north, double siderealDays,
                                          SkyVector orbitNormal, double orbitDays) {
  // The pole in world axes is Rx(a) Rz(c) (0, 1, 0) = (-sin c, cos c cos a, cos c sin a).
  // c is kept in [90, 270]: positive and far from 0, so the spin stays about local +y and the
  // sense of the spin is the sign of the period alone.
  const SkyVector pole = north.Unit().ToWorld();
  const double c = 180.0 + ToDegrees(std::asin(std::clamp(pole.x, -1.0, 1.0)));
  const double a = std::abs(pole.x) > 1.0 - 1e-12 ? 0.0 : ToDegrees(std::atan2(-pole.z, -pole.y));

  BodyOrientation orientation;
  orientation.tilt = {a, 0.0, c};
  // The orbit turns the body about its normal at the orbital rate; the part of that along the
  // spin axis already counts towards the spin.
  const double spinSign = siderealDays < 0.0 ? -1.0 : 1.0;
  const SkyVector spinAxis = north.Unit() * spinSign;
  double rate = 1.0 / std::abs(siderealDays);
  if (orbitDays != 0.0) rate -= orbitNormal.Unit().Dot(spinAxis) / orbitDays;
  orientation.rotationDays = spinSign / rate;
  return orientation;
}

BodyOrientation BodyOrientation::FacingParent(SkyVector north, SkyVector directionFromParent) {
  // Longitude 0 of a map lies along the mesh's local -x, so local +x points away from the
  // parent.
  const SkyVector away = directionFromParent.Unit().ToWorld();
  const SkyVector up = north.ToWorld().Without(away).Unit();
  const SkyVector forward = away.Cross(up);
  BodyOrientation orientation;
  orientation.tilt = EulerOfAxes(away, up, forward);
  orientation.rotationDays = 0.0;
  return orientation;
}

}  // namespace solar::skydata
