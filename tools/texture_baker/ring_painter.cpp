#include "ring_painter.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace solar::baker {

double RingPainter::RadiusAt(double outerKm, int x, int width) {
  const double u = (x + 0.5) / width;
  return outerKm * (kInnerFraction + (1 - kInnerFraction) * u);
}

Image RingPainter::Paint(const std::vector<RingTable::Feature>& features, double outerKm, int width,
                         int height, std::uint64_t seed) {
  Image strip(width, height, 4);
  const Noise noise(seed);
  const double texelKm = outerKm * (1 - kInnerFraction) / width;
  constexpr int kSamples = 8;  // sub-samples per texel, so that edges and gaps blend
  for (int x = 0; x < width; ++x) {
    float sum[4] = {0, 0, 0, 0};
    for (int s = 0; s < kSamples; ++s) {
      const double r = RadiusAt(outerKm, x, width) + ((s + 0.5) / kSamples - 0.5) * texelKm;
      float opacity = 0;
      float color[3] = {0, 0, 0};
      for (const auto& f : features) {
        double inner = f.innerKm;
        double outer = f.outerKm;
        if (outer - inner < texelKm) {
          const double mid = (inner + outer) / 2;
          inner = mid - texelKm / 2;
          outer = mid + texelKm / 2;
        }
        if (r < inner || r >= outer) continue;
        opacity = f.opacity;
        color[0] = f.r;
        color[1] = f.g;
        color[2] = f.b;
      }
      // Ringlets: density waves a few hundred km across, finer ones within. They vary the
      // optical depth, so a dense ring stays nearly opaque in its thinner parts.
      const auto rr = static_cast<float>(r / 400.0);
      const float ringlets = 1.0f + 0.35f * noise.Fbm(rr, 0.5f, 0.25f, 5, 0.6f);
      const float depth = -std::log(1.0f - std::min(opacity, 0.999f)) * ringlets;
      const float a = std::clamp(1.0f - std::exp(-depth), 0.0f, 1.0f);
      for (int c = 0; c < 3; ++c) sum[c] += color[c] * (0.92f + 0.08f * ringlets) * a;
      sum[3] += a;
    }
    const float alpha = sum[3] / kSamples;
    for (int y = 0; y < height; ++y) {
      // Colour is stored unpremultiplied; an empty texel keeps the mean colour of its strip.
      for (int c = 0; c < 3; ++c) {
        strip.At(x, y, c) = sum[3] > 0 ? std::clamp(sum[c] / sum[3], 0.0f, 1.0f) : 0.5f;
      }
      strip.At(x, y, 3) = alpha;
    }
  }
  return strip;
}

}  // namespace solar::baker
