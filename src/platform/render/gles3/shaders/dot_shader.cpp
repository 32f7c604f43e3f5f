#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// Bodies too small to show as spheres: round points in the colour of their surface (the
// smallest level of the diffuse map is its average), lit by how much of their day side faces
// the viewer. Coverage below one fades points that stand for less than a pixel.
const ShaderSource kDotShader = {"dot",
                                 R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec3 aLight;
layout(location = 2) in vec2 aSizeCoverage;
uniform mat4 uViewProjection;
out vec3 vLight;
out float vDiameter;
out float vCoverage;
void main() {
  vLight = aLight;
  vDiameter = aSizeCoverage.x;
  vCoverage = aSizeCoverage.y;
  gl_Position = uViewProjection * vec4(aCentre, 1.0);
  // One pixel of room round the disc for its soft edge.
  gl_PointSize = aSizeCoverage.x + 1.0;
}
)",
                                 R"(
in vec3 vLight;
in float vDiameter;
in float vCoverage;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform bool uHasMainTex;
out vec4 fragColor;
void main() {
  float fromCentre = length(gl_PointCoord - vec2(0.5)) * (vDiameter + 1.0);
  float edge = clamp(vDiameter * 0.5 + 0.5 - fromCentre, 0.0, 1.0);
  if (edge <= 0.0) discard;
  vec3 base = uColor.rgb;
  if (uHasMainTex) base *= textureLod(uMainTex, vec2(0.5), 16.0).rgb;
  fragColor = vec4(LinearToSrgb(base * vLight), edge * vCoverage);
}
)"};

}  // namespace solar
