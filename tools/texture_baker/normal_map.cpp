/*
 * Turns height differences between neighbouring texels into slopes, and slopes into unit vectors
 * packed as colours. FromHeight and Resized both finish in Encode, which does the normalising.
 * Resized unpacks with Decode first, since length can only be restored on the vectors.
 */
#include "normal_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace solar::baker {
namespace {

// The vector must not have zero length; both callers pass a positive nz.
void Encode(Image& out, int x, int y, float nx, float ny, float nz) {
  const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
  out.At(x, y, 0) = 0.5f + 0.5f * nx / len;
  out.At(x, y, 1) = 0.5f + 0.5f * ny / len;
  out.At(x, y, 2) = 0.5f + 0.5f * nz / len;
}

}  // namespace

Image NormalMap::FromHeight(const Image& height, float strength) {
  const int w = height.Width();
  const int h = height.Height();
  Image out(w, h, 3);
  // Radians per row, also used per column, which fits a map twice as wide as high.
  const float step = std::numbers::pi_v<float> / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    const float lat = std::numbers::pi_v<float> / 2 - (static_cast<float>(y) + 0.5f) * step;
    // East-west texels shrink towards the poles; the floor keeps maps that were drawn texel by
    // texel (whose polar rows vary a lot between neighbours) from turning into streaks there.
    const float eastStep = step * std::max(std::cos(lat), 0.3f);
    const int north = std::max(y - 1, 0);
    const int south = std::min(y + 1, h - 1);
    // Columns wrap around the globe but rows stop at the poles, so the first and last rows span
    // one step, not two.
    const float northSouthSpan = step * static_cast<float>(south - north);
    for (int x = 0; x < w; ++x) {
      const int east = (x + 1) % w;
      const int west = (x + w - 1) % w;
      const float dEast = (height.At(east, y, 0) - height.At(west, y, 0)) / (2 * eastStep);
      const float dNorth = (height.At(x, north, 0) - height.At(x, south, 0)) / northSouthSpan;
      // Ground rising eastward tips the normal west: slope 1 at strength 1 gives red 0.5 - 0.354 =
      // 0.146.
      Encode(out, x, y, -strength * dEast, -strength * dNorth, 1.0f);
    }
  }
  return out;
}

void NormalMap::Decode(const Image& normals, int x, int y, float& nx, float& ny, float& nz) {
  nx = normals.At(x, y, 0) * 2 - 1;
  ny = normals.At(x, y, 1) * 2 - 1;
  nz = normals.At(x, y, 2) * 2 - 1;
}

Image NormalMap::Resized(const Image& normals, int width, int height) {
  Image out = normals.Resized(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float nx, ny, nz;
      Decode(out, x, y, nx, ny, nz);
      // Blending shortens vectors: opposite 45 degree tilts average to (0, 0, 0.707), which
      // becomes (0, 0, 1) again.
      Encode(out, x, y, nx, ny, std::max(nz, 1e-3f));
    }
  }
  return out;
}

}  // namespace solar::baker
