#include "platform/render/gles3/sky_pass.h"

#include <algorithm>

#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gles3/corner_array.h"
#include "platform/render/gles3/gl.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/resources/material.h"
#include "platform/resources/texture.h"

namespace solar {
namespace {

// The sky map is a backdrop: bright enough to find the Milky Way, dim beside any planet.
constexpr float kSkyDim = 0.35f;

}  // namespace

void SkyPass::SetGlows(const std::vector<Glow>& glows) {
  const int count = std::min(static_cast<int>(glows.size()), kMaxGlows);
  float directions[kMaxGlows * 3];
  float radii[kMaxGlows];
  float colours[kMaxGlows * 3];
  for (int i = 0; i < count; ++i) {
    const Glow& glow = glows[static_cast<size_t>(i)];
    directions[i * 3] = glow.direction.x;
    directions[i * 3 + 1] = glow.direction.y;
    directions[i * 3 + 2] = glow.direction.z;
    radii[i] = glow.radius;
    colours[i * 3] = glow.color.r;
    colours[i * 3 + 1] = glow.color.g;
    colours[i * 3 + 2] = glow.color.b;
  }
  glUniform1i(skyProgram_.Uniform("uGlowCount"), count);
  if (count == 0) return;
  glUniform3fv(skyProgram_.Uniform("uGlowDirection"), count, directions);
  glUniform1fv(skyProgram_.Uniform("uGlowRadius"), count, radii);
  glUniform3fv(skyProgram_.Uniform("uGlowColor"), count, colours);
}

bool SkyPass::Initialize(std::string* error) {
  if (!skyProgram_.Build(kSkyShader, error) || !starProgram_.Build(kStarShader, error))
    return false;
  const float corners[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
  MakeCornerArray(corners, &triangleArray_, &triangleBuffer_);
  glGenVertexArrays(1, &starArray_);
  glGenBuffers(1, &starBuffer_);
  glBindVertexArray(0);
  return true;
}

SkyPass::~SkyPass() {
  glDeleteVertexArrays(1, &triangleArray_);
  glDeleteBuffers(1, &triangleBuffer_);
  glDeleteVertexArrays(1, &starArray_);
  glDeleteBuffers(1, &starBuffer_);
}

void SkyPass::SetSky(const Material* sky, std::vector<SkyStar> stars) {
  sky_ = sky;
  std::vector<float> data;
  data.reserve(stars.size() * 7);
  for (const SkyStar& star : stars) {
    const float brightness = StarCatalog::Brightness(star.magnitude);
    data.insert(data.end(), {star.direction.x, star.direction.y, star.direction.z,
                             star.color.r * brightness, star.color.g * brightness,
                             star.color.b * brightness, StarCatalog::PointSize(star.magnitude)});
  }
  starCount_ = stars.size();
  glBindVertexArray(starArray_);
  glBindBuffer(GL_ARRAY_BUFFER, starBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  constexpr GLsizei kStride = 7 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

int SkyPass::Draw(const Camera& camera, GpuTextureCache& textures, const std::vector<Glow>& glows) {
  // Only the camera's turn matters for things at infinity.
  const Mat4 viewProjection =
      camera.ProjectionMatrix() * Mat4::View(Vec3::Zero(), camera.GetTransform().Rotation());
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  int draws = 0;

  const Texture* map = sky_ != nullptr ? sky_->GetTexture("_MainTex") : nullptr;
  const unsigned mapId = map != nullptr ? textures.Get(*map, true) : 0;
  if (mapId != 0 || !glows.empty()) {
    glDisable(GL_BLEND);
    skyProgram_.Use();
    const Mat4 inverse = viewProjection.Inverse();
    glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.m);
    const Color tint = sky_ != nullptr ? sky_->color : Color::Black();
    glUniform3f(skyProgram_.Uniform("uTint"), tint.r * kSkyDim, tint.g * kSkyDim, tint.b * kSkyDim);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mapId);
    glUniform1i(skyProgram_.Uniform("uMainTex"), 0);
    glUniform1i(skyProgram_.Uniform("uHasMainTex"), mapId != 0 ? 1 : 0);
    SetGlows(glows);
    glBindVertexArray(triangleArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draws;
  }

  if (starCount_ > 0) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    starProgram_.Use();
    glUniformMatrix4fv(starProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    // Points keep their look on a high-density screen; a small preview gets smaller stars.
    const float scale =
        camera.targetTexture != nullptr ? 0.75f : std::max(Screen::DpiScale(), 1.0f);
    glUniform1f(starProgram_.Uniform("uPointScale"), scale);
    glBindVertexArray(starArray_);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(starCount_));
    ++draws;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  return draws;
}

}  // namespace solar
