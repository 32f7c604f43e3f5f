#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

const char* const kColorFunctions = R"(
vec3 LinearToSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
vec3 SrgbToLinear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
// The glow round a star, in linear light, at a distance from its centre in star radii: as
// bright as the limb where it meets the disc, then a smooth power fall to well under one
// level of the picture by a few radii, so it never shows an edge.
float StarGlow(float radii) {
  float outside = max(radii - 1.0, 0.0);
  // x^2.5 as x * x * sqrt(x): the same value for a fraction of pow's cost on a software GPU.
  float x = 1.0 + 6.0 * outside;
  return 0.5 / (x * x * sqrt(x)) + 0.003 / (1.0 + outside * outside);
}
)";

}  // namespace solar
