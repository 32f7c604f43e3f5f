#include "craters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace solar::baker {
namespace {

constexpr float kDepth = 0.22f;  // depth of the bowl below the surroundings, in crater radii
constexpr float kRim = 0.07f;    // height of the rim crest
constexpr float kReach = 2.0f;   // the rim's apron ends at twice the radius

}  // namespace

Craters::Craters(std::uint64_t seed, int count, float minRadius, float maxRadius) {
  std::mt19937_64 rng(seed);
  // Explicit arithmetic on raw draws: the standard distributions differ between libraries.
  auto uniform = [&rng]() {
    return static_cast<float>(static_cast<double>(rng() >> 11) * (1.0 / 9007199254740992.0));
  };
  const float inv2Min = 1.0f / (minRadius * minRadius);
  const float inv2Max = 1.0f / (maxRadius * maxRadius);
  for (int i = 0; i < count; ++i) {
    const float y = 2 * uniform() - 1;
    const float lon = 2 * std::numbers::pi_v<float> * uniform();
    const float r = std::sqrt(1 - y * y);
    // Inverse of the cumulative r^-2 law between the two radii.
    const float radius = 1.0f / std::sqrt(inv2Min + (inv2Max - inv2Min) * uniform());
    craters_.push_back({r * std::cos(lon), y, r * std::sin(lon), radius});
  }
}

float Craters::Profile(float d) {
  if (d < 1) {
    const float rimRise = d * d * d * d;
    return -kDepth * (1 - d * d) + kRim * rimRise;
  }
  if (d < kReach) {
    const float t = (d - 1) / (kReach - 1);
    return kRim * (1 - t) * (1 - t) * (1 - t);
  }
  return 0;
}

void Craters::Stamp(const SphereGrid& grid, Image& height, Image* color, float albedo) const {
  for (const auto& c : craters_) StampOne(c, grid, height, color, albedo);
}

void Craters::StampOne(const Crater& c, const SphereGrid& grid, Image& height, Image* color,
                       float albedo) const {
  const float pi = std::numbers::pi_v<float>;
  const float reach = c.radius * kReach;
  const float lat0 = std::asin(std::clamp(c.y, -1.0f, 1.0f));
  const float lon0 = std::atan2(c.z, c.x);
  const int h = grid.Height();
  const int w = grid.Width();
  const auto fh = static_cast<float>(h);
  const auto fw = static_cast<float>(w);
  const int y0 = std::max(0, static_cast<int>((pi / 2 - (lat0 + reach)) / pi * fh) - 1);
  const int y1 = std::min(h - 1, static_cast<int>((pi / 2 - (lat0 - reach)) / pi * fh) + 1);
  const float cosReach = std::cos(reach);
  for (int y = y0; y <= y1; ++y) {
    const float cosLat = std::cos(grid.Latitude(y));
    // Near a pole the crater spans every longitude.
    const float span = cosLat > 1e-3f ? reach / cosLat : 2 * pi;
    int xs = 0;
    int xe = w - 1;
    if (span < pi) {
      const float lonC = lon0 < 0 ? lon0 + 2 * pi : lon0;
      xs = static_cast<int>(std::floor((lonC - span) / (2 * pi) * fw)) - 1;
      xe = static_cast<int>(std::ceil((lonC + span) / (2 * pi) * fw)) + 1;
    }
    for (int xi = xs; xi <= xe; ++xi) {
      const int x = ((xi % w) + w) % w;
      float dx, dy, dz;
      grid.Direction(x, y, dx, dy, dz);
      const float cosAngle = dx * c.x + dy * c.y + dz * c.z;
      if (cosAngle < cosReach) continue;
      const float d = std::acos(std::min(cosAngle, 1.0f)) / c.radius;
      const float p = Profile(d);
      height.At(x, y, 0) += p * c.radius;
      if (color != nullptr) {
        const float shade = 1 + albedo * p / kDepth;
        for (int ch = 0; ch < std::min(3, color->Channels()); ++ch) color->At(x, y, ch) *= shade;
      }
    }
  }
}

}  // namespace solar::baker
