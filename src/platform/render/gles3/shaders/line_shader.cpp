#include "platform/render/gles3/shaders/shader_source.h"

namespace solar {

// Lines as guides over the scene: camera-relative positions, a linear colour with opacity per
// vertex.
const ShaderSource kLineShader = {"line",
                                  R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                                  R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(LinearToSrgb(vColor.rgb), vColor.a);
}
)"};

}  // namespace solar
