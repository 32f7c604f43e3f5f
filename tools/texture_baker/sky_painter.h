#pragma once

#include <cstdint>

#include "image.h"

namespace solar::baker {

// The Milky Way background as an equirectangular map in ecliptic coordinates matching the
// world: column 0 at ecliptic longitude 0 and longitude growing with u, row 0 at latitude +90.
class SkyPainter {
 public:
  // Reprojects an all-sky panorama in equatorial coordinates (right ascension along the width,
  // declination +90 at the top) to the world's frame.
  static Image FromEquatorial(const Image& panorama, int width, int height);
  // A faint band along the galactic plane, brighter towards the galactic centre, when no
  // panorama is at hand.
  static Image Procedural(int width, int height, std::uint64_t seed);

  // Equatorial right ascension and declination (radians) of a world direction.
  static void WorldToEquatorial(float x, float y, float z, float& ra, float& dec);
  // Where right ascension `ra` lies along the panorama's width (0..1).
  static float PanoramaU(float ra);
};

}  // namespace solar::baker
