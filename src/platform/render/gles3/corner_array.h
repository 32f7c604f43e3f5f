#pragma once

#include <span>

namespace solar {

// Makes a vertex array of 2D corner points (attribute 0, two floats each) in a buffer of its
// own, for full-screen and camera-facing shapes whose vertex shader places them.
void MakeCornerArray(std::span<const float> corners, unsigned* array, unsigned* buffer);

}  // namespace solar
