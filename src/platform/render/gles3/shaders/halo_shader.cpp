#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// The glow round a star for cameras that draw no sky (the sky pass adds it otherwise): a
// camera-facing square added onto the camera's clear colour, wide enough that the glow has
// faded to nothing at its edge.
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
uniform float uRadii;  // star radii from the centre to the square's side
out vec4 fragColor;
void main() {
  float r = length(vOffset);
  if (r >= 1.0) discard;
  // What is left of the glow at the edge is faded out over the outer part of the square.
  float fade = 1.0 - smoothstep(0.6, 1.0, r);
  fragColor = vec4(LinearToSrgb(uColor * StarGlow(r * uRadii) * fade), 1.0);
}
)"};

}  // namespace solar
