#pragma once

#include <cstdint>

namespace solar {

// A small generator of our own (SplitMix64), so that baked assets come out the same on every
// system and standard library, unlike the distributions of <random>.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high), from the top 24 bits so every value is exact in a float.
  float Range(float low, float high) {
    const float unit = static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24);
    return low + (high - low) * unit;
  }

 private:
  uint64_t state_;
};

}  // namespace solar
