#pragma once

#include <cstdint>
#include <vector>

namespace solar {

// A decoded picture in CPU memory: rows bottom to top (as GL reads them), four 8-bit channels
// (RGBA) per pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace solar
