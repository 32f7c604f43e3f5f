/*
 * Every draw advances one Mersenne Twister, seeded from the random device on first use until Seed
 * replaces its state.
 */
#include "platform/core/random.h"

#include <random>

namespace solar {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

void Random::Seed(uint32_t seed) {
  Generator().seed(seed);
}

uint32_t Random::Next() {
  return static_cast<uint32_t>(Generator()());
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Multiply and shift scale 32 bits to [0, span): for span 6, a draw of 2^31 gives 3.
  const uint64_t offset = (static_cast<uint64_t>(Next()) * span) >> 32;
  return static_cast<int32_t>(min + static_cast<int64_t>(offset));
}

float Random::Value() {
  constexpr float kScale = 1.0f / static_cast<float>((1u << 24) - 1u);
  // Keeps the top 24 bits, as many as a float holds exactly.
  return static_cast<float>(Next() >> 8) * kScale;
}

float Random::Range(float a, float b) {
  return a + (b - a) * Value();
}

}  // namespace solar
