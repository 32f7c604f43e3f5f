/*
 * Shuffles a table of 256 bytes from the seed, then hashes the corners of the lattice cell around
 * a point through it and blends their gradients. Fbm and Ridged call At once per octave and divide
 * by the summed amplitudes. Only the constructor writes the table, so sampling reads fixed state.
 */
#include "noise.h"

#include <cmath>
#include <numeric>
#include <utility>

namespace solar::baker {
namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without creases.
float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

// Only the low four bits choose; cases 12 to 15 repeat 0, 9, 1 and 11 to fill sixteen slots.
float Grad(int hash, float x, float y, float z) {
  // The twelve edge directions of a cube, as in improved Perlin noise.
  switch (hash & 15) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x + z;
    case 5:
      return -x + z;
    case 6:
      return x - z;
    case 7:
      return -x - z;
    case 8:
      return y + z;
    case 9:
      return -y + z;
    case 10:
      return y - z;
    case 11:
      return -y - z;
    case 12:
      return x + y;
    case 13:
      return -y + z;
    case 14:
      return -x + y;
    default:
      return -y - z;
  }
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

Noise::Noise(std::uint64_t seed) {
  std::array<std::uint8_t, 256> p{};
  std::iota(p.begin(), p.end(), std::uint8_t{0});
  std::uint64_t state = seed;
  // Fisher-Yates shuffle: j may equal i, hence the i + 1 choices, and the table stays a
  // permutation.
  for (int i = 255; i > 0; --i) {
    const auto j = static_cast<int>(SplitMix(state) % static_cast<std::uint64_t>(i + 1));
    std::swap(p[i], p[j]);
  }
  // The second copy lets At add without wrapping: its largest index is 255 + 255 + 1 = 511.
  for (int i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

float Noise::At(float x, float y, float z) const {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const float fz = std::floor(z);
  // The mask wraps negative cells too, -1 to 255, so the field continues across zero.
  const int xi = static_cast<int>(fx) & 255;
  const int yi = static_cast<int>(fy) & 255;
  const int zi = static_cast<int>(fz) & 255;
  x -= fx;
  y -= fy;
  z -= fz;
  const float u = Fade(x);
  const float v = Fade(y);
  const float w = Fade(z);
  const int a = perm_[xi] + yi;
  const int aa = perm_[a] + zi;
  const int ab = perm_[a + 1] + zi;
  const int b = perm_[xi + 1] + yi;
  const int ba = perm_[b] + zi;
  const int bb = perm_[b + 1] + zi;
  const float x0 = Lerp(Grad(perm_[aa], x, y, z), Grad(perm_[ba], x - 1, y, z), u);
  const float x1 = Lerp(Grad(perm_[ab], x, y - 1, z), Grad(perm_[bb], x - 1, y - 1, z), u);
  const float x2 = Lerp(Grad(perm_[aa + 1], x, y, z - 1), Grad(perm_[ba + 1], x - 1, y, z - 1), u);
  const float x3 =
      Lerp(Grad(perm_[ab + 1], x, y - 1, z - 1), Grad(perm_[bb + 1], x - 1, y - 1, z - 1), u);
  return Lerp(Lerp(x0, x1, v), Lerp(x2, x3, v), w);
}

float Noise::Fbm(float x, float y, float z, int octaves, float gain) const {
  float sum = 0;
  float amplitude = 1;
  float total = 0;
  for (int i = 0; i < octaves; ++i) {
    const auto fi = static_cast<float>(i);
    // Each octave is shifted so that the lattice points of the layers do not line up.
    sum += amplitude * At(x + 17.3f * fi, y - 9.1f * fi, z + 5.7f * fi);
    total += amplitude;
    amplitude *= gain;
    x *= 2.03f;
    y *= 2.03f;
    z *= 2.03f;
  }
  // Three octaves at gain 0.5 divide by 1.75. The factor 1.6 widens the averaged range and nothing
  // clamps it, so an average above 0.625 ends above 1.
  return total > 0 ? sum / total * 1.6f : 0.0f;
}

float Noise::Ridged(float x, float y, float z, int octaves, float gain) const {
  float sum = 0;
  float amplitude = 1;
  float total = 0;
  for (int i = 0; i < octaves; ++i) {
    const auto fi = static_cast<float>(i);
    const float n = 1.0f - std::fabs(At(x + 31.7f * fi, y + 3.3f * fi, z - 12.9f * fi));
    // Squaring narrows the crests, which lie where the noise crosses zero: 0.9 becomes 0.81, but
    // 0.5 drops to 0.25.
    sum += amplitude * n * n;
    total += amplitude;
    amplitude *= gain;
    x *= 2.03f;
    y *= 2.03f;
    z *= 2.03f;
  }
  return total > 0 ? sum / total : 0.0f;
}

std::uint64_t Noise::Hash(const char* text) {
  std::uint64_t h = 1469598103934665603ull;
  for (; *text != '\0'; ++text) {
    // The cast keeps bytes above 127 from sign-extending where char is signed.
    h ^= static_cast<unsigned char>(*text);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace solar::baker
