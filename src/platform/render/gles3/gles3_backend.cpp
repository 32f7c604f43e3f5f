#include "platform/render/gles3/gles3_backend.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/diagnostics.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gles3/corner_array.h"
#include "platform/render/gles3/gl.h"
#include "platform/render/render_texture.h"
#include "platform/resources/material.h"
#include "platform/resources/mesh.h"
#include "platform/resources/resource_store.h"

namespace solar {
namespace {

constexpr GLuint kModelAttribute = 4;
constexpr size_t kFloatsPerInstance = 16;
constexpr size_t kProceduralStars = 4000;
constexpr uint32_t kProceduralSkySeed = 1977;
// Smallest radius a star's glow is scaled to, in pixels, so a far star still glows.
constexpr float kMinGlowRadiusPixels = 4.0f;
// The glow drawn as a square reaches this many star radii, where it has faded to nothing.
constexpr float kHaloRadii = 8.0f;
// Per dot: camera-relative centre, light, diameter in pixels, coverage.
constexpr size_t kFloatsPerDot = 8;
// Brightness of a dot seen from its night side, as a part of its daylight: a small planet
// between the viewer and the star still shows.
constexpr float kDotNightFloor = 0.3f;
// Pulls transparent surfaces a few depth steps towards the viewer, so that a cloud layer a
// hair above its planet wins over the ground where the depth buffer cannot tell them apart.
constexpr float kTransparentDepthSlope = -1.0f;
constexpr float kTransparentDepthSteps = -4.0f;
// The glow's tint on the star's own colour: warm, not grey, as the glare of a star looks.
constexpr Color kGlowTint{1.0f, 0.78f, 0.5f, 1.0f};

// Largest scale along the model's axes: the radius factor of a mesh it draws.
float ScaleOf(const Mat4& model) {
  return std::max({Vec3(model.m[0], model.m[1], model.m[2]).Length(),
                   Vec3(model.m[4], model.m[5], model.m[6]).Length(),
                   Vec3(model.m[8], model.m[9], model.m[10]).Length()});
}

bool TwoSided(const Material& material) {
  return material.GetFloat("_TwoSided", 0.0f) != 0.0f;
}

}  // namespace

Gles3Backend::Gles3Backend(ResourceStore& resources, Diagnostics& diagnostics)
    : resources_(&resources), diagnostics_(&diagnostics) {}

Gles3Backend::~Gles3Backend() {
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
  if (haloArray_ != 0) glDeleteVertexArrays(1, &haloArray_);
  if (haloBuffer_ != 0) glDeleteBuffers(1, &haloBuffer_);
  if (dotArray_ != 0) glDeleteVertexArrays(1, &dotArray_);
  if (dotBuffer_ != 0) glDeleteBuffers(1, &dotBuffer_);
}

bool Gles3Backend::Initialize() {
  std::string error;
  const bool built = lit_.Build(kLitShader, &error) && emissive_.Build(kEmissiveShader, &error) &&
                     unlit_.Build(kUnlitShader, &error) && halo_.Build(kHaloShader, &error) &&
                     dot_.Build(kDotShader, &error) && sky_.Initialize(&error) &&
                     ui_.Initialize(&error);
  if (!built) {
    diagnostics_->Report("render.shader", error);
    return false;
  }
  textures_ = std::make_unique<GpuTextureCache>();
  textures_->SetSamples(samples_);
  glGenBuffers(1, &instanceBuffer_);
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  MakeCornerArray(corners, &haloArray_, &haloBuffer_);
  glGenVertexArrays(1, &dotArray_);
  glGenBuffers(1, &dotBuffer_);
  glBindVertexArray(dotArray_);
  glBindBuffer(GL_ARRAY_BUFFER, dotBuffer_);
  constexpr GLsizei kDotStride = kFloatsPerDot * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kDotStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kDotStride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kDotStride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

void Gles3Backend::LoadSky() {
  skyLoaded_ = true;
  const Material* sky = resources_->LoadMaterial(kSkyMaterial);
  std::vector<SkyStar> stars;
  if (const std::string* catalogue = resources_->Text(kStarCatalog)) {
    stars = StarCatalog::Parse(*catalogue);
  }
  if (stars.empty()) stars = StarCatalog::Procedural(kProceduralStars, kProceduralSkySeed);
  sky_.SetSky(sky, std::move(stars));
}

void Gles3Backend::RenderFrame(Scene& scene) {
  stats_ = {};
  if (!ready_) return;
  if (!skyLoaded_) LoadSky();
  drawList_.Build(scene);

  // Whatever no camera covers stays black rather than last frame's picture.
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const Camera* camera : drawList_.Cameras()) RenderCamera(*camera);

  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  stats_.drawCalls += static_cast<uint64_t>(
      ui_.Draw(scene, *resources_, *diagnostics_, *textures_, Screen::Width(), Screen::Height()));
}

void Gles3Backend::RenderCamera(const Camera& camera) {
  const bool toTexture = camera.targetTexture != nullptr;
  if (toTexture && !camera.targetTexture->IsRenderTarget()) return;
  const unsigned framebuffer =
      toTexture ? textures_->Framebuffer(static_cast<const RenderTexture&>(*camera.targetTexture))
                : screenFramebuffer_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, camera.PixelWidth(), camera.PixelHeight());
  ++stats_.cameras;

  glDepthMask(GL_TRUE);
  const Color clear =
      camera.clearMode == Camera::ClearMode::Skybox ? Color::Black() : camera.clearColor;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  switch (camera.clearMode) {
    case Camera::ClearMode::Skybox:
    case Camera::ClearMode::SolidColor:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearMode::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearMode::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  const bool sky = camera.clearMode == Camera::ClearMode::Skybox;
  if (sky) stats_.drawCalls += static_cast<uint64_t>(sky_.Draw(camera, *textures_, Glows(camera)));

  const Transform& transform = camera.GetTransform();
  // Drawing relative to the camera keeps float precision where the eye is, even with the
  // system's real distances.
  const Pass pass{camera.ProjectionMatrix() * Mat4::View(Vec3::Zero(), transform.Rotation()),
                  transform.Position(), &camera};
  drawList_.SortTransparent(pass.eye);
  const uint32_t firstTransparent = UploadInstances(pass);
  FindRingShadows(pass);
  DrawOpaque(pass);
  DrawDots(pass);
  if (!sky) DrawHalos(pass);
  DrawTransparent(pass, firstTransparent);
  if (toTexture) textures_->Resolve(static_cast<const RenderTexture&>(*camera.targetTexture));
}

bool Gles3Backend::OutsideView(const Pass& pass, Vec3 centre, float radius) const {
  const Transform& view = pass.camera->GetTransform();
  const float depth = Dot(centre, view.Forward());
  if (depth + radius < pass.camera->nearClip || depth - radius > pass.camera->farClip) return true;
  if (depth <= radius) return false;
  const float tanHalf =
      std::tan(pass.camera->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const float halfHeight = depth * tanHalf;
  const float halfWidth = halfHeight * pass.camera->Aspect();
  // A little generous at the sides (a sphere reaches past its centre's offset by more than its
  // radius when seen at an angle): culling too little is only slower.
  const float slack = radius * 1.5f;
  return std::abs(Dot(centre, view.Right())) > halfWidth + slack ||
         std::abs(Dot(centre, view.Up())) > halfHeight + slack;
}

float Gles3Backend::PixelRadius(const Pass& pass, Vec3 centre, float radius) const {
  const float depth = Dot(centre, pass.camera->GetTransform().Forward());
  if (depth <= radius) return std::numeric_limits<float>::infinity();
  const float tanHalf =
      std::tan(pass.camera->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  return radius / (depth * tanHalf) * static_cast<float>(pass.camera->PixelHeight()) * 0.5f;
}

bool Gles3Backend::Culled(const Pass& pass, Vec3 centre, float radius) const {
  return OutsideView(pass, centre, radius) ||
         PixelRadius(pass, centre, radius) < kSmallestPixelRadius;
}

bool Gles3Backend::IsSphere(const Mesh& mesh) {
  return mesh.Name().starts_with("Sphere");
}

void Gles3Backend::AddDot(const Pass& pass, const Material& material, Vec3 centre, float diameter,
                          float coverage) {
  Vec3 light;
  if (DrawList::IsEmissive(material)) {
    const float emission = material.GetFloat("_Emission", 1.0f);
    light = {emission, emission, emission};
  } else {
    const Vec3 toEye = (-centre).Normalized();
    const auto& lights = drawList_.Lights();
    const size_t count = std::min(lights.size(), static_cast<size_t>(kMaxLights));
    for (size_t i = 0; i < count; ++i) {
      const Vec3 toLight = lights[i].position - pass.eye - centre;
      const float distance = toLight.Length();
      float reach = 1.0f;
      if (lights[i].range > 0.0f) {
        const float t =
            std::clamp((distance - 0.8f * lights[i].range) / (0.2f * lights[i].range), 0.0f, 1.0f);
        reach = 1.0f - t * t * (3.0f - 2.0f * t);
      }
      // The lit part of the disc the viewer sees, from full (behind the viewer) to none.
      const float day = distance > 0.0f ? 0.5f * (1.0f + Dot(toLight / distance, toEye)) : 1.0f;
      const float shade = reach * (kDotNightFloor + (1.0f - kDotNightFloor) * day);
      light += Vec3(lights[i].color.r, lights[i].color.g, lights[i].color.b) * shade;
    }
  }
  dotData_.insert(dotData_.end(),
                  {centre.x, centre.y, centre.z, light.x, light.y, light.z, diameter, coverage});
}

uint32_t Gles3Backend::UploadInstances(const Pass& pass) {
  const auto& opaque = drawList_.InstanceMatrices();
  const auto& transparent = drawList_.TransparentDraws();
  instanceData_.resize((opaque.size() + transparent.size()) * kFloatsPerInstance);
  float* const begin = instanceData_.data();
  float* out = begin;
  auto put = [&out, &pass](const Mat4& model) {
    std::copy(std::begin(model.m), std::end(model.m), out);
    out[12] -= pass.eye.x;
    out[13] -= pass.eye.y;
    out[14] -= pass.eye.z;
    out += kFloatsPerInstance;
  };
  auto written = [&out, begin] {
    return static_cast<uint32_t>(static_cast<size_t>(out - begin) / kFloatsPerInstance);
  };

  auto dotsWritten = [this] { return static_cast<uint32_t>(dotData_.size() / kFloatsPerDot); };
  // Points keep their size on a high-density screen.
  const float dotScale =
      pass.camera->targetTexture != nullptr ? 1.0f : std::max(Screen::DpiScale(), 1.0f);

  const auto& batches = drawList_.OpaqueBatches();
  visible_.assign(batches.size(), {});
  dots_.assign(batches.size(), {});
  dotData_.clear();
  for (size_t b = 0; b < batches.size(); ++b) {
    const DrawList::Batch& batch = batches[b];
    const float meshRadius = meshes_.Get(*batch.mesh).radius;
    const bool sphere = IsSphere(*batch.mesh);
    visible_[b].first = written();
    dots_[b].first = dotsWritten();
    for (uint32_t i = 0; i < batch.instanceCount; ++i) {
      const Mat4& model = opaque[batch.firstInstance + i];
      const Vec3 centre = Vec3(model.m[12], model.m[13], model.m[14]) - pass.eye;
      const float radius = meshRadius * ScaleOf(model);
      if (OutsideView(pass, centre, radius)) continue;
      const float pixels = PixelRadius(pass, centre, radius);
      if (sphere && pixels < kDotPixelRadius) {
        // Grows from the smallest dot to the sphere's own size where the sphere takes over.
        const float diameter =
            kMinDotDiameter + (2.0f * kDotPixelRadius - kMinDotDiameter) * pixels / kDotPixelRadius;
        AddDot(pass, *batch.material, centre, diameter * dotScale, 1.0f);
      } else if (!sphere && pixels < kSmallestPixelRadius) {
        continue;
      } else if (!sphere && pixels < kPointPixelRadius) {
        AddDot(pass, *batch.material, centre, dotScale,
               std::numbers::pi_v<float> * pixels * pixels);
      } else {
        put(model);
      }
    }
    visible_[b].count = written() - visible_[b].first;
    dots_[b].count = dotsWritten() - dots_[b].first;
  }
  const uint32_t firstTransparent = written();
  visibleTransparent_.clear();
  for (uint32_t i = 0; i < transparent.size(); ++i) {
    const DrawList::TransparentDraw& draw = transparent[i];
    const Vec3 centre = Vec3(draw.model.m[12], draw.model.m[13], draw.model.m[14]) - pass.eye;
    const float radius = meshes_.Get(*draw.mesh).radius * ScaleOf(draw.model);
    // Rings and cloud layers of a body drawn as a dot would only smudge the dot.
    if (OutsideView(pass, centre, radius) || PixelRadius(pass, centre, radius) < kDotPixelRadius)
      continue;
    visibleTransparent_.push_back(i);
    put(draw.model);
  }
  glBindBuffer(GL_ARRAY_BUFFER, dotBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dotData_.size() * sizeof(float)),
               dotData_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((out - begin) * sizeof(float)), begin,
               GL_STREAM_DRAW);
  return firstTransparent;
}

void Gles3Backend::DrawOpaque(const Pass& pass) {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  const auto& batches = drawList_.OpaqueBatches();
  for (size_t b = 0; b < batches.size(); ++b) {
    if (visible_[b].count == 0) continue;
    DrawMesh(*batches[b].mesh, *batches[b].material, pass, visible_[b].first, visible_[b].count,
             ShadowingOfBatch(b));
    stats_.triangles += batches[b].mesh->TriangleCount() * visible_[b].count;
  }
}

void Gles3Backend::DrawTransparent(const Pass& pass, uint32_t firstInstance) {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kTransparentDepthSlope, kTransparentDepthSteps);
  uint32_t index = firstInstance;
  for (const uint32_t i : visibleTransparent_) {
    const DrawList::TransparentDraw& draw = drawList_.TransparentDraws()[i];
    DrawMesh(*draw.mesh, *draw.material, pass, index++, 1, ShadowingOfTransparent(i));
    stats_.triangles += draw.mesh->TriangleCount();
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Gles3Backend::DrawDots(const Pass& pass) {
  if (dotData_.empty()) return;
  dot_.Use();
  glUniformMatrix4fv(dot_.Uniform("uViewProjection"), 1, GL_FALSE, pass.viewProjection.m);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(dotArray_);
  const auto& batches = drawList_.OpaqueBatches();
  for (size_t b = 0; b < batches.size(); ++b) {
    if (dots_[b].count == 0) continue;
    const Material& material = *batches[b].material;
    const Color c = material.color;
    glUniform4f(dot_.Uniform("uColor"), c.r, c.g, c.b, c.a);
    BindTexture(dot_, material, "_MainTex", "uMainTex", "uHasMainTex", 0, true);
    glDrawArrays(GL_POINTS, static_cast<GLint>(dots_[b].first),
                 static_cast<GLsizei>(dots_[b].count));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

float Gles3Backend::GlowRadius(const Camera& camera, float distance, float radius) {
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const float perPixel = 2.0f * tanHalf / static_cast<float>(std::max(camera.PixelHeight(), 1));
  const float apparent =
      distance > radius ? std::asin(radius / distance) : 0.5f * std::numbers::pi_v<float>;
  return std::max(apparent, kMinGlowRadiusPixels * perPixel);
}

Color Gles3Backend::GlowColor(const DrawList::Light& light) {
  const float scale = 1.0f / std::max({light.color.r, light.color.g, light.color.b, 1e-6f});
  return {light.color.r * scale * kGlowTint.r, light.color.g * scale * kGlowTint.g,
          light.color.b * scale * kGlowTint.b, 1.0f};
}

std::vector<SkyPass::Glow> Gles3Backend::Glows(const Camera& camera) const {
  std::vector<SkyPass::Glow> glows;
  const Vec3 eye = camera.GetTransform().Position();
  for (const DrawList::Light& light : drawList_.Lights()) {
    if (glows.size() == SkyPass::kMaxGlows) break;
    const Vec3 toStar = light.position - eye;
    const float distance = toStar.Length();
    if (distance <= 0.0f) continue;
    glows.push_back(
        {toStar / distance, GlowRadius(camera, distance, light.radius), GlowColor(light)});
  }
  return glows;
}

void Gles3Backend::DrawHalos(const Pass& pass) {
  if (drawList_.Lights().empty()) return;
  const Transform& transform = pass.camera->GetTransform();
  const Vec3 right = transform.Right();
  const Vec3 up = transform.Up();
  halo_.Use();
  glUniformMatrix4fv(halo_.Uniform("uViewProjection"), 1, GL_FALSE, pass.viewProjection.m);
  glUniform3f(halo_.Uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(halo_.Uniform("uUp"), up.x, up.y, up.z);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(haloArray_);
  for (const DrawList::Light& light : drawList_.Lights()) {
    const Vec3 centre = light.position - pass.eye;
    const float distance = centre.Length();
    if (distance <= light.radius) continue;
    // The glow's radius as seen, as a length at the star's distance.
    const float radius = std::tan(GlowRadius(*pass.camera, distance, light.radius)) * distance;
    const float size = radius * kHaloRadii;
    if (Culled(pass, centre, size)) continue;
    glUniform3f(halo_.Uniform("uCentre"), centre.x, centre.y, centre.z);
    glUniform1f(halo_.Uniform("uSize"), size);
    glUniform1f(halo_.Uniform("uRadii"), kHaloRadii);
    const Color colour = GlowColor(light);
    glUniform3f(halo_.Uniform("uColor"), colour.r, colour.g, colour.b);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

GlProgram& Gles3Backend::ProgramFor(const Material& material) {
  if (material.shader == "emissive") return emissive_;
  if (material.shader == "unlit") return unlit_;
  return lit_;
}

void Gles3Backend::DrawMesh(const Mesh& mesh, const Material& material, const Pass& pass,
                            uint32_t first, uint32_t count, const Shadowing& shadowing) {
  // The sky material is drawn by the sky pass, never as a surface.
  if (material.shader == "starfield") return;
  const GpuMeshCache::GpuMesh& gpu = meshes_.Get(mesh);
  GlProgram& program = ProgramFor(material);
  program.Use();
  SetMaterial(program, material, pass);
  if (&program == &lit_) SetShadowing(program, shadowing);

  if (TwoSided(material)) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  glFrontFace(gpu.clockwiseOnScreen ? GL_CW : GL_CCW);

  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint column = 0; column < 4; ++column) {
    const GLuint attribute = kModelAttribute + column;
    glEnableVertexAttribArray(attribute);
    const size_t offset = (first * kFloatsPerInstance + column * 4) * sizeof(float);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, kFloatsPerInstance * sizeof(float),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(attribute, 1);
  }
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void Gles3Backend::BindTexture(GlProgram& program, const Material& material, const char* slot,
                               const char* sampler, const char* flag, int unit, bool srgb) {
  const Texture* texture = material.GetTexture(slot);
  const unsigned id = texture != nullptr ? textures_->Get(*texture, srgb) : 0;
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id);
  glUniform1i(program.Uniform(sampler), unit);
  glUniform1i(program.Uniform(flag), id != 0 ? 1 : 0);
}

void Gles3Backend::SetMaterial(GlProgram& program, const Material& material, const Pass& pass) {
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, pass.viewProjection.m);
  const Color c = material.color;
  glUniform4f(program.Uniform("uColor"), c.r, c.g, c.b, c.a);
  BindTexture(program, material, "_MainTex", "uMainTex", "uHasMainTex", 0, true);
  if (&program == &emissive_) {
    glUniform1f(program.Uniform("uEmission"), material.GetFloat("_Emission", 1.0f));
    return;
  }
  if (&program != &lit_) return;
  BindTexture(program, material, "_BumpMap", "uBumpMap", "uHasBumpMap", 1, false);
  BindTexture(program, material, "_SpecMask", "uSpecMask", "uHasSpecMask", 2, false);
  BindTexture(program, material, "_NightTex", "uNightTex", "uHasNightTex", 3, true);
  glUniform1f(program.Uniform("uNormalStrength"), material.GetFloat("_NormalStrength", 1.0f));
  glUniform1f(program.Uniform("uAmbient"), material.GetFloat("_Ambient", 0.03f));
  glUniform1f(program.Uniform("uSpecular"), material.GetFloat("_Specular", 0.0f));
  glUniform1f(program.Uniform("uNightGlow"), material.GetFloat("_NightGlow", 1.0f));
  glUniform1i(program.Uniform("uTwoSided"), TwoSided(material) ? 1 : 0);

  const auto& lights = drawList_.Lights();
  const int count = std::min(static_cast<int>(lights.size()), kMaxLights);
  float positions[kMaxLights * 3];
  float colours[kMaxLights * 3];
  float ranges[kMaxLights];
  float radii[kMaxLights];
  for (int i = 0; i < count; ++i) {
    const Vec3 p = lights[i].position - pass.eye;
    positions[i * 3] = p.x;
    positions[i * 3 + 1] = p.y;
    positions[i * 3 + 2] = p.z;
    colours[i * 3] = lights[i].color.r;
    colours[i * 3 + 1] = lights[i].color.g;
    colours[i * 3 + 2] = lights[i].color.b;
    ranges[i] = lights[i].range;
    radii[i] = lights[i].radius;
  }
  glUniform1i(program.Uniform("uLightCount"), count);
  if (count > 0) {
    glUniform3fv(program.Uniform("uLightPosition"), count, positions);
    glUniform3fv(program.Uniform("uLightColor"), count, colours);
    glUniform1fv(program.Uniform("uLightRange"), count, ranges);
    glUniform1fv(program.Uniform("uLightRadius"), count, radii);
  }
}

void Gles3Backend::FindRingShadows(const Pass& pass) {
  ringShadows_.clear();
  const auto& transparent = drawList_.TransparentDraws();
  for (const uint32_t i : visibleTransparent_) {
    const DrawList::TransparentDraw& draw = transparent[i];
    if (!draw.mesh->Name().starts_with("Ring")) continue;
    const GpuMeshCache::GpuMesh& gpu = meshes_.Get(*draw.mesh);
    const Mat4& m = draw.model;
    // The ring lies in its mesh's xz plane: its normal is the model's y axis.
    const float scale = Vec3(m.m[0], m.m[1], m.m[2]).Length();
    RingShadow ring;
    ring.ringDraw = i;
    ring.centre = Vec3(m.m[12], m.m[13], m.m[14]) - pass.eye;
    ring.normal = Vec3(m.m[4], m.m[5], m.m[6]).Normalized();
    ring.inner = gpu.innerRadius * scale;
    ring.outer = gpu.radius * scale;
    ring.opacity = draw.material->GetTexture("_MainTex");
    if (ring.opacity == nullptr || ring.outer <= ring.inner || ring.normal == Vec3::Zero())
      continue;
    const auto& batches = drawList_.OpaqueBatches();
    for (size_t b = 0; b < batches.size(); ++b) {
      if (batches[b].instanceCount != 1 || !IsSphere(*batches[b].mesh)) continue;
      const Mat4& model = drawList_.InstanceMatrices()[batches[b].firstInstance];
      const Vec3 centre = Vec3(model.m[12], model.m[13], model.m[14]) - pass.eye;
      const float radius = meshes_.Get(*batches[b].mesh).radius * ScaleOf(model);
      // The globe sits at the ring's centre (the mesh's inner edge may lie inside it: the map
      // is clear there).
      if ((centre - ring.centre).Length() > 0.05f * ring.outer || radius > ring.outer) continue;
      ring.globeBatch = static_cast<int>(b);
      ring.globeCentre = centre;
      ring.globeRadius = radius;
      break;
    }
    ringShadows_.push_back(ring);
  }
}

Gles3Backend::Shadowing Gles3Backend::ShadowingOfBatch(size_t batch) const {
  for (const RingShadow& ring : ringShadows_) {
    if (ring.globeBatch == static_cast<int>(batch)) return {&ring, nullptr};
  }
  return {};
}

Gles3Backend::Shadowing Gles3Backend::ShadowingOfTransparent(uint32_t draw) const {
  for (const RingShadow& ring : ringShadows_) {
    if (ring.ringDraw == draw && ring.globeBatch >= 0) return {nullptr, &ring};
  }
  return {};
}

void Gles3Backend::SetShadowing(GlProgram& program, const Shadowing& shadowing) {
  const RingShadow* rings = shadowing.rings;
  glUniform1i(program.Uniform("uHasRingShadow"), rings != nullptr ? 1 : 0);
  if (rings != nullptr) {
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, textures_->Get(*rings->opacity, true));
    glUniform1i(program.Uniform("uRingTex"), 4);
    glUniform3f(program.Uniform("uRingCentre"), rings->centre.x, rings->centre.y, rings->centre.z);
    glUniform3f(program.Uniform("uRingNormal"), rings->normal.x, rings->normal.y, rings->normal.z);
    glUniform2f(program.Uniform("uRingRadii"), rings->inner, rings->outer);
  }
  const RingShadow* globe = shadowing.globe;
  glUniform1i(program.Uniform("uHasSphereShadow"), globe != nullptr ? 1 : 0);
  if (globe != nullptr) {
    glUniform4f(program.Uniform("uShadowSphere"), globe->globeCentre.x, globe->globeCentre.y,
                globe->globeCentre.z, globe->globeRadius);
  }
}

}  // namespace solar
