#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// Stars: self-lit, white-hot at the centre of the disc and darker and redder towards the limb,
// as the light from the edge comes from the star's cooler outer layers. The map only adds its
// granulation (brightness about its mean), so a yellow-painted map still gives a white star.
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
const vec3 kLuma = vec3(0.2126, 0.7152, 0.0722);
// Linear limb-darkening coefficients per channel: blue darkens most.
const vec3 kLimbDarkening = vec3(0.5, 0.65, 0.8);
void main() {
  float detail = 1.0;
  if (uHasMainTex) {
    float mean = max(dot(textureLod(uMainTex, vUv, 16.0).rgb, kLuma), 1e-3);
    detail = clamp(dot(texture(uMainTex, vUv).rgb, kLuma) / mean, 0.6, 1.4);
  }
  float mu = clamp(dot(normalize(vNormal), normalize(-vPosition)), 0.0, 1.0);
  vec3 limb = 1.0 - kLimbDarkening * (1.0 - mu);
  fragColor = vec4(LinearToSrgb(uColor.rgb * uEmission * detail * limb), 1.0);
}
)"};

}  // namespace solar
