#pragma once

#include <vector>

namespace solar::baker {

// Directions from the centre of a unit sphere through the pixel centres of an equirectangular
// map: column 0 at longitude 0 going east, row 0 at the north pole. World axes: +y north,
// x = cos(lat) cos(lon), z = cos(lat) sin(lon).
class SphereGrid {
 public:
  SphereGrid(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Latitude of a row's centre in radians (+pi/2 at the top).
  float Latitude(int y) const { return latitude_[y]; }
  // Longitude of a column's centre in radians, 0..2pi.
  float Longitude(int x) const { return longitude_[x]; }
  void Direction(int x, int y, float& dx, float& dy, float& dz) const {
    dx = cosLat_[y] * cosLon_[x];
    dy = sinLat_[y];
    dz = cosLat_[y] * sinLon_[x];
  }
  // Angular size of one pixel step in radians, north-south.
  float PixelAngle() const;

 private:
  int width_;
  int height_;
  std::vector<float> latitude_, sinLat_, cosLat_;
  std::vector<float> longitude_, sinLon_, cosLon_;
};

}  // namespace solar::baker
