#include "sphere_grid.h"

#include <cmath>
#include <numbers>

namespace solar::baker {

SphereGrid::SphereGrid(int width, int height) : width_(width), height_(height) {
  const double pi = std::numbers::pi;
  for (int y = 0; y < height; ++y) {
    const double lat = pi / 2 - (y + 0.5) * pi / height;
    latitude_.push_back(static_cast<float>(lat));
    sinLat_.push_back(static_cast<float>(std::sin(lat)));
    cosLat_.push_back(static_cast<float>(std::cos(lat)));
  }
  for (int x = 0; x < width; ++x) {
    const double lon = (x + 0.5) * 2 * pi / width;
    longitude_.push_back(static_cast<float>(lon));
    sinLon_.push_back(static_cast<float>(std::sin(lon)));
    cosLon_.push_back(static_cast<float>(std::cos(lon)));
  }
}

float SphereGrid::PixelAngle() const {
  return static_cast<float>(std::numbers::pi / height_);
}

}  // namespace solar::baker
