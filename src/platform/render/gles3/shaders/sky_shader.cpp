#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

namespace {

// Both ways of showing the sky map place it alike.
const char* const kSkyMapVertex = R"(
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = (uViewProjection * vec4(aDirection, 0.0)).xyww;
}
)";

}  // namespace

// The sky map behind everything, on a sphere at infinity around the camera, so the sky never
// moves with the camera's position. Each vertex carries its place on the equirectangular map
// (longitude from +x towards +z, latitude +90 at +y), so a pixel looks the map up without any
// inverse trigonometry of its own.
const ShaderSource kSkyShader = {"sky", kSkyMapVertex,
                                 R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
  fragColor = vec4(LinearToSrgb(textureLod(uMainTex, vUv, 0.0).rgb * uTint), 1.0);
}
)"};

// The sky map as kSkyShader shows it, from its picture already in linear light, dimmed and
// tinted (SkyLinearMap): no sRGB texel to decode.
const ShaderSource kSkyLinearShader = {"sky linear", kSkyMapVertex,
                                       R"(
in vec2 vUv;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  fragColor = vec4(LinearToSrgb(textureLod(uMainTex, vUv, 0.0).rgb), 1.0);
}
)"};

// The sky with the glows of the stars in view, added in linear light so that they lie smoothly
// over the Milky Way and have no edge anywhere. Drawn only where a glow reaches (a patch round
// each star, or the whole sphere when a star is near): the software renderers run every step
// of a shader for every pixel, whatever its branches skip.
const ShaderSource kSkyGlowShader = {"sky glow",
                                     R"(
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec3 vDirection;
out vec2 vUv;
void main() {
  vDirection = aDirection;
  vUv = aUv;
  gl_Position = (uViewProjection * vec4(aDirection, 0.0)).xyww;
}
)",
                                     R"(
in vec3 vDirection;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform bool uHasMainTex;
uniform vec3 uTint;
uniform vec3 uGlowDirection[GLOW_COUNT];  // unit, towards the star
uniform float uGlowRadius[GLOW_COUNT];    // the star's apparent radius, radians
uniform vec3 uGlowColor[GLOW_COUNT];
uniform float uGlowRadii;                // star radii at which a glow has faded out
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 sky = vec3(0.0);
  if (uHasMainTex) {
    sky = textureLod(uMainTex, vUv, 0.0).rgb * uTint;
  }
  for (int i = 0; i < GLOW_COUNT; ++i) {
    // The angle from the star's centre, well conditioned also for tiny angles.
    float angle = 2.0 * asin(clamp(0.5 * length(d - uGlowDirection[i]), 0.0, 1.0));
    float radii = angle / uGlowRadius[i];
    sky += uGlowColor[i] * StarGlow(radii) * (1.0 - smoothstep(0.6, 1.0, radii / uGlowRadii));
  }
  fragColor = vec4(LinearToSrgb(sky), 1.0);
}
)"};

}  // namespace solar
