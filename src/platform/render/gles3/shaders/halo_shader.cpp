#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// The glow round a star: a camera-facing square added onto what is behind it, at least a few
// pixels wide so that a distant star still shows.
const ShaderSource kHaloShader = {"halo",
                                  R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uCentre;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uSize;
out vec2 vOffset;
void main() {
  vOffset = aCorner;
  vec3 world = uCentre + (uRight * aCorner.x + uUp * aCorner.y) * uSize;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
                                  R"(
in vec2 vOffset;
uniform vec3 uColor;
uniform float uCore;
out vec4 fragColor;
void main() {
  float r = length(vOffset);
  if (r >= 1.0) discard;
  float glow = pow(1.0 - r, 3.0) * 0.55 + exp(-r / max(uCore, 1e-3)) * 0.35;
  fragColor = vec4(LinearToSrgb(uColor * glow), 1.0);
}
)"};

}  // namespace solar
