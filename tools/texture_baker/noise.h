#pragma once

#include <array>
#include <cstdint>

namespace solar::baker {

// Seeded 3D gradient noise and its fractal sums. Sampled on the unit sphere it has no seam and
// no pole pinch; the same seed gives the same field on every machine.
class Noise {
 public:
  explicit Noise(std::uint64_t seed);

  // Gradient noise, about -1..1, period 256 along each axis.
  float At(float x, float y, float z) const;
  // Fractal sum of `octaves` layers, each at twice the frequency and `gain` the amplitude of the
  // one before; scaled to about -1..1.
  float Fbm(float x, float y, float z, int octaves, float gain = 0.5f) const;
  // Sum of 1 - |noise|: sharp crests, for cells and ridges; about 0..1.
  float Ridged(float x, float y, float z, int octaves, float gain = 0.5f) const;

  // FNV-1a hash of a text, to seed noise by a body's name.
  static std::uint64_t Hash(const char* text);

 private:
  std::array<std::uint8_t, 512> perm_{};
};

}  // namespace solar::baker
