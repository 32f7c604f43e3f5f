#pragma once

#include "image.h"

namespace solar::baker {

// Tangent-space normal maps of an equirectangular height map: x east (the mesh's +u), y north
// (+v), z out of the surface, encoded as 0.5 + 0.5 n.
class NormalMap {
 public:
  // `height` has one channel in units of the body's radius; `strength` multiplies the slopes
  // (relief exaggeration). Returns an RGB image of the same size.
  static Image FromHeight(const Image& height, float strength);
  // Decodes one texel back to a vector (not renormalised).
  static void Decode(const Image& normals, int x, int y, float& nx, float& ny, float& nz);
  // Resizes an encoded map and makes every texel unit length again.
  static Image Resized(const Image& normals, int width, int height);
};

}  // namespace solar::baker
