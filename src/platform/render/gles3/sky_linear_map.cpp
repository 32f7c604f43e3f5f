#include "platform/render/gles3/sky_linear_map.h"

#include <algorithm>

#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/gl_extensions.h"
#include "platform/render/gles3/shaders/shader_source.h"
#include "platform/resources/texture.h"

namespace solar {
namespace {

// Each texel of the target takes its texel of the map (decoded from sRGB by the sampler).
const ShaderSource kLinearMapShader = {"sky linear map",
                                       R"(
void main() {
  // One triangle over the whole target.
  vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)",
                                       R"(
uniform sampler2D uMainTex;
uniform vec3 uScale;
out vec4 fragColor;
void main() {
  fragColor = vec4(texelFetch(uMainTex, ivec2(gl_FragCoord.xy), 0).rgb * uScale, 1.0);
}
)"};

}  // namespace

SkyLinearMap::~SkyLinearMap() {
  Release();
  if (emptyArray_ != 0) glDeleteVertexArrays(1, &emptyArray_);
}

void SkyLinearMap::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  width_ = height_ = 0;
  member_ = nullptr;
}

bool SkyLinearMap::Initialize() {
  available_ = false;
  if (!HasGlExtension("GL_EXT_color_buffer_float") &&
      !HasGlExtension("GL_EXT_color_buffer_half_float")) {
    return false;
  }
  std::string error;
  if (!program_.Build(kLinearMapShader, &error)) return false;
  glGenVertexArrays(1, &emptyArray_);
  available_ = true;
  return true;
}

bool SkyLinearMap::Resize(int width, int height) {
  if (texture_ != 0 && width == width_ && height == height_) return true;
  Release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  // As the map is sampled: filtered, round in longitude, clamped at the poles.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    available_ = false;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

unsigned SkyLinearMap::Get(unsigned mapId, const Texture& member, Color scale, bool* made) {
  *made = false;
  if (!available_ || mapId == 0) return 0;
  if (texture_ != 0 && member_ == &member && scale_ == scale) return texture_;
  // The size the member was uploaded at: halved until the device takes it.
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  int width = member.Width();
  int height = member.Height();
  while (largest > 0 && (width > largest || height > largest)) {
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
  }
  *made = true;
  if (width <= 0 || height <= 0 || !Resize(width, height)) return 0;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  program_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mapId);
  program_.SetInt("uMainTex", 0);
  glUniform3f(program_.Uniform("uScale"), scale.r, scale.g, scale.b);
  glBindVertexArray(emptyArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  member_ = &member;
  scale_ = scale;
  return texture_;
}

}  // namespace solar
