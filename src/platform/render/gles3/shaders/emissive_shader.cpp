#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// Stars: self-lit, brightest at the centre of the disc and darker towards the limb, as the
// light from the edge crosses more of the star's cooler outer layers.
const ShaderSource kEmissiveShader = {"emissive",
                                      R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vPosition;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vPosition = world.xyz;
  mat3 basis = mat3(aModel);
  vNormal = mat3(basis[0] / dot(basis[0], basis[0]), basis[1] / dot(basis[1], basis[1]),
                 basis[2] / dot(basis[2], basis[2])) * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)",
                                      R"(
in vec3 vPosition;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform bool uHasMainTex;
uniform float uEmission;
out vec4 fragColor;
void main() {
  vec3 base = uColor.rgb;
  if (uHasMainTex) base *= texture(uMainTex, vUv).rgb;
  float mu = clamp(dot(normalize(vNormal), normalize(-vPosition)), 0.0, 1.0);
  float limb = 1.0 - 0.6 * (1.0 - mu);
  fragColor = vec4(LinearToSrgb(base * uEmission * limb), 1.0);
}
)"};

}  // namespace solar
