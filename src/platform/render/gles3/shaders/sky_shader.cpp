#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// The sky map behind everything: one triangle over the whole screen whose pixels look up the
// equirectangular map by view direction, so the sky never moves with the camera's position.
// Longitude runs from +x towards +z, latitude +90 is +y.
const ShaderSource kSkyShader = {"sky",
                                 R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProjection;
out vec4 vRay;
void main() {
  vRay = uInverseViewProjection * vec4(aCorner, 1.0, 1.0);
  gl_Position = vec4(aCorner, 1.0, 1.0);
}
)",
                                 R"(
const float kPi = 3.14159265;
in vec4 vRay;
uniform sampler2D uMainTex;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay.xyz / vRay.w);
  float u = fract(atan(d.z, d.x) / (2.0 * kPi) + 1.0);
  float v = 0.5 + asin(clamp(d.y, -1.0, 1.0)) / kPi;
  vec3 sky = textureLod(uMainTex, vec2(u, v), 0.0).rgb * uTint;
  fragColor = vec4(LinearToSrgb(sky), 1.0);
}
)"};

}  // namespace solar
