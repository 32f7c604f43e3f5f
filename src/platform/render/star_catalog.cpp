#include "platform/render/star_catalog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/char_conv.h"

namespace solar {
namespace {

bool ReadFloats(std::string_view line, float* out, int count) {
  const char* at = line.data();
  const char* end = line.data() + line.size();
  for (int i = 0; i < count; ++i) {
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
    auto [next, error] = FromChars(at, end, out[i]);
    if (error != std::errc() || !std::isfinite(out[i])) return false;
    at = next;
  }
  return true;
}

// A small generator of our own, so the sky does not move the shared random sequence.
struct SplitMix {
  uint64_t state;
  float Next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }
};

}  // namespace

std::vector<SkyStar> StarCatalog::Parse(std::string_view text) {
  std::vector<SkyStar> stars;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    float v[7];
    if (!ReadFloats(line, v, 7)) continue;
    const Vec3 direction = Vec3(v[0], v[1], v[2]).Normalized();
    if (direction == Vec3::Zero()) continue;
    stars.push_back({direction, v[3], Color(v[4], v[5], v[6], 1.0f)});
  }
  return stars;
}

std::vector<SkyStar> StarCatalog::Procedural(size_t count, uint32_t seed) {
  SplitMix random{seed};
  std::vector<SkyStar> stars;
  stars.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const float y = random.Next() * 2.0f - 1.0f;
    const float angle = random.Next() * 2.0f * std::numbers::pi_v<float>;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    // Star counts grow about 3.16 times per magnitude: invert that distribution.
    const float magnitude =
        std::max(-1.0f, 6.5f + 2.0f * std::log10(std::max(random.Next(), 1e-6f)));
    const float warmth = random.Next();
    const Color color = warmth < 0.2f   ? Color(0.75f, 0.82f, 1.0f)
                        : warmth < 0.8f ? Color(1.0f, 0.97f, 0.92f)
                                        : Color(1.0f, 0.8f, 0.6f);
    stars.push_back({{ring * std::cos(angle), y, ring * std::sin(angle)}, magnitude, color});
  }
  std::sort(stars.begin(), stars.end(),
            [](const SkyStar& a, const SkyStar& b) { return a.magnitude < b.magnitude; });
  return stars;
}

float StarCatalog::PointSize(float magnitude) {
  // Most stars are points of one size; only the brightest few grow, a little.
  return std::clamp(3.0f - 0.6f * magnitude, 2.0f, 4.0f);
}

float StarCatalog::Brightness(float magnitude) {
  // Half the true ratio per magnitude (the eye's and a screen's compression), so a star of
  // magnitude 6 still shows beside one of magnitude 0 and each magnitude stays told apart.
  return std::clamp(std::pow(10.0f, -0.2f * magnitude), 0.02f, 1.6f);
}

}  // namespace solar
