#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// The sky map behind everything: one triangle over the whole screen whose pixels look up the
// equirectangular map by view direction, so the sky never moves with the camera's position.
// Longitude runs from +x towards +z, latitude +90 is +y. The glow of each star in view is added
// here, in linear light, so that it lies smoothly over the Milky Way and has no edge anywhere.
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
const int kMaxGlows = 8;
in vec4 vRay;
uniform sampler2D uMainTex;
uniform bool uHasMainTex;
uniform vec3 uTint;
uniform int uGlowCount;
uniform vec3 uGlowDirection[kMaxGlows];  // unit, towards the star
uniform float uGlowRadius[kMaxGlows];    // the star's apparent radius, radians
uniform vec3 uGlowColor[kMaxGlows];
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay.xyz / vRay.w);
  vec3 sky = vec3(0.0);
  if (uHasMainTex) {
    float u = fract(atan(d.z, d.x) / (2.0 * kPi) + 1.0);
    float v = 0.5 + asin(clamp(d.y, -1.0, 1.0)) / kPi;
    sky = textureLod(uMainTex, vec2(u, v), 0.0).rgb * uTint;
  }
  for (int i = 0; i < kMaxGlows; ++i) {
    if (i >= uGlowCount) break;
    // The angle from the star's centre, well conditioned also for tiny angles.
    float angle = 2.0 * asin(clamp(0.5 * length(d - uGlowDirection[i]), 0.0, 1.0));
    sky += uGlowColor[i] * StarGlow(angle / uGlowRadius[i]);
  }
  fragColor = vec4(LinearToSrgb(sky), 1.0);
}
)"};

}  // namespace solar
