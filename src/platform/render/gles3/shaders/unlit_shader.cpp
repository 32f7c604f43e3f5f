#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// Flat colour times the diffuse map, untouched by lights.
const ShaderSource kUnlitShader = {"unlit",
                                   R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)",
                                   R"(
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform bool uHasMainTex;
out vec4 fragColor;
void main() {
  vec4 base = uColor;
  if (uHasMainTex) base *= texture(uMainTex, vUv);
  fragColor = vec4(LinearToSrgb(base.rgb), base.a);
}
)"};

}  // namespace solar
