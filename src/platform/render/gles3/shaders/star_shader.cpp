#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// Catalogue stars as round points at infinity: direction only, sized and brightened by
// magnitude on the CPU.
const ShaderSource kStarShader = {"stars",
                                  R"(
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec4 aColorSize;
uniform mat4 uViewProjection;
uniform float uPointScale;
out vec3 vColor;
void main() {
  vColor = aColorSize.rgb;
  vec4 clip = uViewProjection * vec4(aDirection, 0.0);
  gl_Position = clip.xyww;
  gl_PointSize = aColorSize.a * uPointScale;
}
)",
                                  R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
  float r = length(gl_PointCoord - vec2(0.5)) * 2.0;
  float fall = 1.0 - smoothstep(0.3, 1.0, r);
  fragColor = vec4(LinearToSrgb(vColor * fall), 1.0);
}
)"};

}  // namespace solar
