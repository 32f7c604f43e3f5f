#include "sky_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"
#include "sphere_grid.h"
#include "star_catalogue.h"

namespace solar::baker {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDeg = kPi / 180;

}  // namespace

void SkyPainter::WorldToEquatorial(float x, float y, float z, float& ra, float& dec) {
  // World: x = cos b cos l, y = sin b, z = cos b sin l (ecliptic longitude l, latitude b).
  const float eps = static_cast<float>(StarCatalogue::kObliquity) * kDeg;
  const float ex = x;
  const float ey = z * std::cos(eps) - y * std::sin(eps);
  const float ez = z * std::sin(eps) + y * std::cos(eps);
  ra = std::atan2(ey, ex);
  if (ra < 0) ra += 2 * kPi;
  dec = std::asin(std::clamp(ez, -1.0f, 1.0f));
}

float SkyPainter::PanoramaU(float ra) {
  // The panorama is drawn as seen from inside the sphere: right ascension grows to the left,
  // with 6h at the left edge. Found by matching the catalogue's bright stars with its pixels.
  float u = 0.25f - ra / (2 * kPi);
  u -= std::floor(u);
  return u;
}

Image SkyPainter::FromEquatorial(const Image& panorama, int width, int height) {
  const Image rgb = panorama.WithChannels(3);
  const SphereGrid grid(width, height);
  Image out(width, height, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float px, py, pz;
      grid.Direction(x, y, px, py, pz);
      float ra, dec;
      WorldToEquatorial(px, py, pz, ra, dec);
      const float u = PanoramaU(ra);
      const float v = (kPi / 2 - dec) / kPi;
      for (int c = 0; c < 3; ++c) out.At(x, y, c) = rgb.Sample(u, v, c);
    }
  }
  return out;
}

Image SkyPainter::Procedural(int width, int height, std::uint64_t seed) {
  const SphereGrid grid(width, height);
  const Noise noise(seed);
  // Galactic north pole and centre in equatorial coordinates (J2000).
  const float poleRa = 192.8595f * kDeg, poleDec = 27.1283f * kDeg;
  const float centreRa = 266.4050f * kDeg, centreDec = -28.9362f * kDeg;
  const float pole[3] = {std::cos(poleDec) * std::cos(poleRa), std::cos(poleDec) * std::sin(poleRa),
                         std::sin(poleDec)};
  const float centre[3] = {std::cos(centreDec) * std::cos(centreRa),
                           std::cos(centreDec) * std::sin(centreRa), std::sin(centreDec)};
  Image out(width, height, 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float px, py, pz;
      grid.Direction(x, y, px, py, pz);
      float ra, dec;
      WorldToEquatorial(px, py, pz, ra, dec);
      const float e[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                          std::sin(dec)};
      const float sinB = e[0] * pole[0] + e[1] * pole[1] + e[2] * pole[2];
      const float b = std::asin(std::clamp(sinB, -1.0f, 1.0f)) / kDeg;
      const float toCentre = e[0] * centre[0] + e[1] * centre[1] + e[2] * centre[2];
      const float clumps = 0.5f + 0.5f * noise.Fbm(px * 6, py * 6, pz * 6, 6);
      const float band = std::exp(-(b / 9) * (b / 9)) * (0.55f + 0.45f * clumps);
      const float bulge = std::exp(-(1 - toCentre) * 6) * std::exp(-(b / 14) * (b / 14));
      const float glow = 0.10f * band + 0.10f * bulge;
      out.At(x, y, 0) = 0.010f + glow * 1.05f;
      out.At(x, y, 1) = 0.012f + glow;
      out.At(x, y, 2) = 0.018f + glow * 0.9f;
    }
  }
  return out;
}

}  // namespace solar::baker
