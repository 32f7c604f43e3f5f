/*
 * Checks the sky background: the conversion from world directions back to equatorial angles, the
 * reprojection of a panorama into ecliptic coordinates, and the generated band used without one.
 * The galactic centre serves as the landmark in both picture tests, since its place is known in
 * either coordinate system.
 */
#include "sky_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "star_catalogue.h"

namespace solar::baker {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

TEST(SkyPainter, WorldToEquatorialUndoesTheStarConversion) {
  for (const auto& [ra, dec] :
       {std::pair{10.0, 20.0}, {200.0, -60.0}, {300.0, 5.0}, {45.0, 80.0}}) {
    double x, y, z;
    StarCatalogue::EquatorialToWorld(ra, dec, x, y, z);
    float outRa, outDec;
    SkyPainter::WorldToEquatorial(static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(z), outRa, outDec);
    // The angles come back in radians, and 200 and 300 degrees must not return as -160 and -60.
    EXPECT_NEAR(outRa / kDeg, ra, 1e-3);
    EXPECT_NEAR(outDec / kDeg, dec, 1e-3);
  }
}

// A panorama dark but for one bright patch at the galactic centre must show that patch where
// the galactic centre lies in ecliptic coordinates: longitude 266.8, latitude -5.5.
TEST(SkyPainter, ReprojectsAPanoramaToEclipticCoordinates) {
  const double ra = 266.405, dec = -28.936;
  Image panorama(512, 256, 3);
  const float u = SkyPainter::PanoramaU(static_cast<float>(ra * kDeg));
  const int cx = static_cast<int>(u * 512);
  // Rows count down from the north pole: (90 + 28.936) / 180 * 256 gives row 169.
  const int cy = static_cast<int>((90 - dec) / 180 * 256);
  for (int y = cy - 3; y <= cy + 3; ++y) {
    for (int x = cx - 3; x <= cx + 3; ++x) panorama.At((x + 512) % 512, y, 1) = 1;
  }
  const Image sky = SkyPainter::FromEquatorial(panorama, 720, 360);
  double sumX = 0, sumY = 0, weight = 0;
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < 720; ++x) {
      const double w = sky.At(x, y, 1);
      // Dim pixels are left out, so the centroid rests on the body of the patch.
      if (w < 0.5) continue;
      sumX += w * (x + 0.5);
      sumY += w * (y + 0.5);
      weight += w;
    }
  }
  ASSERT_GT(weight, 0);
  // The sky has two pixels per degree, so column 533.6 is longitude 266.8. A plain mean works
  // because the patch is far from the seam at longitude 0.
  const double lon = sumX / weight / 2;
  const double lat = 90 - sumY / weight / 2;
  EXPECT_NEAR(lon, 266.8, 1.0);
  EXPECT_NEAR(lat, -5.5, 1.0);
}

TEST(SkyPainter, ProceduralBandIsFaintAndBrightestNearTheGalacticCentre) {
  const Image sky = SkyPainter::Procedural(360, 180, 3);
  // Ecliptic longitude 266.8, latitude -5.5 against the north galactic pole (lon 180, lat 30).
  const float centre = sky.At(266, 95, 1);
  const float pole = sky.At(180, 60, 1);
  EXPECT_GT(centre, 3 * pole);
  for (float v : sky.Pixels()) ASSERT_LT(v, 0.4f);
}

}  // namespace
}  // namespace solar::baker
