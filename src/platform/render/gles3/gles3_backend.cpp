#include "platform/render/gles3/gles3_backend.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/diagnostics.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gles3/corner_array.h"
#include "platform/render/gles3/float_attributes.h"
#include "platform/render/gles3/gl.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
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
// The glow drawn as a square reaches as far as the sky's, where it has faded to nothing.
constexpr float kHaloRadii = SkyPass::kGlowRadii;
// Per dot: camera-relative centre, light, diameter in pixels, coverage.
constexpr size_t kFloatsPerDot = 8;
// Brightness of a dot seen from its night side, as a part of its daylight: a small planet
// between the viewer and the star still shows.
constexpr float kDotNightFloor = 0.3f;
// Mean of the cosine of the light's angle over a sphere's disc seen from the light.
constexpr float kLitDiscMean = 2.0f / 3.0f;
// Pulls transparent surfaces a few depth steps towards the viewer, so that a cloud layer a
// hair above its planet wins over the ground where the depth buffer cannot tell them apart.
constexpr float kTransparentDepthSlope = -1.0f;
constexpr float kTransparentDepthSteps = -4.0f;
// The glow's tint on the star's own colour: warm, not grey, as the glare of a star looks.
constexpr Color kGlowTint{1.0f, 0.78f, 0.5f, 1.0f};
// The colour of the light an atmosphere bends into its planet's umbra: sunlight that has
// crossed the air along the whole limb, its blue scattered away (a lunar eclipse's copper).
constexpr Vec3 kUmbraCopper{1.0f, 0.22f, 0.05f};
// Root-mean-square slope of a sea's waves in a moderate breeze (Cox and Munk: about 0.2 at
// 7 m/s), the glint's spread unless a material says otherwise.
constexpr float kSeaRoughness = 0.2f;
// Drawn radius, pixels, below which a sphere takes no shadows of other bodies: they would not
// show, and choosing them costs a pass over every body.
constexpr float kShadowedPixelRadius = 4.0f;
// A neighbour lights a body's night side when it is larger than the body and looks at least
// this large from it (radius over distance): Earth from the Moon is 0.017, the Moon from Earth
// far less, and the Moon is smaller anyway.
constexpr float kShineAngle = 0.01f;
// A neighbour's material says, as _Earthshine, the part of the star's light its fully lit face
// throws on such a body's night side. The true part (an albedo of 0.3 over the solid angle of
// Earth from the Moon) is under 1e-4, which no screen shows; Earth's materials ask for what a
// long exposure of the earthshine shows: a dim grey disc.
// A camera's own light: from behind it and a little above and to the side, so that the body
// in front shows its day side with a terminator to give it shape; far enough to be parallel.
constexpr float kOwnLightBehind = 1e4f;
constexpr float kOwnLightAside = 0.35f;
constexpr Color kOwnLightColor{1.15f, 1.12f, 1.05f, 1.0f};

// Largest scale along the model's axes: the radius factor of a mesh it draws.
float ScaleOf(const Mat4& model) {
  // One root of the largest square: the same as the largest root, for a third of the roots.
  return std::sqrt(std::max({Vec3(model.m[0], model.m[1], model.m[2]).SqrLength(),
                             Vec3(model.m[4], model.m[5], model.m[6]).SqrLength(),
                             Vec3(model.m[8], model.m[9], model.m[10]).SqrLength()}));
}

// Read both when the lit program is chosen and when face culling is set, so the shader variant and
// the culling state agree.
bool TwoSided(const Material& material) {
  return material.GetFloat("_TwoSided", 0.0f) != 0.0f;
}

// A view's lights as the programs take them: places about the eye, colours, ranges and radii,
// at most as many as the programs hold.
struct EyeLights {
  int count = 0;
  std::array<float, Gles3Backend::kMaxLights * 3> positions{};
  std::array<float, Gles3Backend::kMaxLights * 3> colours{};
  std::array<float, Gles3Backend::kMaxLights> ranges{};
  std::array<float, Gles3Backend::kMaxLights> radii{};
};

EyeLights LightsAboutEye(const std::vector<DrawList::Light>& lights, const Vec3d& eye) {
  EyeLights packed;
  packed.count =
      static_cast<int>(std::min(lights.size(), static_cast<size_t>(Gles3Backend::kMaxLights)));
  for (int i = 0; i < packed.count; ++i) {
    const Vec3 p = (lights[i].place - eye).ToFloat();
    packed.positions[i * 3] = p.x;
    packed.positions[i * 3 + 1] = p.y;
    packed.positions[i * 3 + 2] = p.z;
    packed.colours[i * 3] = lights[i].color.r;
    packed.colours[i * 3 + 1] = lights[i].color.g;
    packed.colours[i * 3 + 2] = lights[i].color.b;
    packed.ranges[i] = lights[i].range;
    packed.radii[i] = lights[i].radius;
  }
  return packed;
}

}  // namespace

// A software renderer gets one sample per pixel whatever was asked for; other renderers keep the
// number asked.
int Gles3Backend::DefaultSamples(std::string_view renderer, int asked) {
  return GpuTextureCache::IsSoftwareRenderer(renderer) ? 1 : asked;
}

Gles3Backend::Gles3Backend(ResourceStore& resources, Diagnostics& diagnostics)
    : resources_(&resources), diagnostics_(&diagnostics) {}

Gles3Backend::~Gles3Backend() {
  for (auto& [key, array] : batchArrays_) glDeleteVertexArrays(1, &array);
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
  if (haloArray_ != 0) glDeleteVertexArrays(1, &haloArray_);
  if (haloBuffer_ != 0) glDeleteBuffers(1, &haloBuffer_);
  if (dotArray_ != 0) glDeleteVertexArrays(1, &dotArray_);
  if (dotBuffer_ != 0) glDeleteBuffers(1, &dotBuffer_);
}

bool Gles3Backend::Initialize() {
  std::string error;
  // The lit program most surfaces take (one star, a map) is ready before the first frame.
  const bool built = lits_.Get({.lights = 1, .mainTex = true}, &error) != nullptr &&
                     emissive_.Build(kEmissiveShader, &error) &&
                     unlit_.Build(kUnlitShader, &error) && halo_.Build(kHaloShader, &error) &&
                     dot_.Build(kDotShader, &error) && rocks_.Initialize(&error) &&
                     sky_.Initialize(&error) && lines_.Initialize(&error) && ui_.Initialize(&error);
  if (!built) {
    diagnostics_->Report("render.shader", error);
    return false;
  }
  if (rendererName_.empty()) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = renderer != nullptr ? renderer : "";
  }
  if (samplesByRenderer_) samples_ = DefaultSamples(rendererName_, samples_);
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples_ = std::clamp(samples_, 1, std::max(most, 1));
  textures_ = std::make_unique<GpuTextureCache>(rendererName_);
  textures_->SetSynchronous(texturesSynchronous_);
  textures_->SetSamples(samples_);
  glGenBuffers(1, &instanceBuffer_);
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  MakeCornerArray(corners, &haloArray_, &haloBuffer_);
  glGenVertexArrays(1, &dotArray_);
  glGenBuffers(1, &dotBuffer_);
  glBindVertexArray(dotArray_);
  glBindBuffer(GL_ARRAY_BUFFER, dotBuffer_);
  static_assert(kFloatsPerDot == 3 + 3 + 2);
  PointFloatAttributes({3, 3, 2});
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

// May be called before Initialize: the value is kept and applied when the texture cache is
// created.
void Gles3Backend::SetTexturesSynchronous(bool synchronous) {
  texturesSynchronous_ = synchronous;
  if (textures_) textures_->SetSynchronous(synchronous);
}

// Runs once. The flag is set first, so a missing catalogue is not looked for again every frame;
// the procedural sky takes its place, and its fixed seed is the same on each run.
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
  ++frameNumber_;
  const uint64_t compiledBefore = GlProgram::Compiled();
  const uint64_t meshUploadsBefore = meshes_.Uploads();
  if (!skyLoaded_) LoadSky();
  textures_->BeginFrame();
  drawList_.Build(scene);
  rocks_.BeginFrame(drawList_);
  scene_ = &scene;
  // Whatever the host and last frame's passes left bound is asked of GL again.
  ForgetState();

  drawTarget_ = screenFramebuffer_;
  // A screen the device cannot multisample at this size is drawn without.
  if (samples_ > 1 && screenTarget_.Prepare(Screen::Width(), Screen::Height(), samples_)) {
    drawTarget_ = screenTarget_.Framebuffer();
  }
  // Whatever no camera covers stays black rather than last frame's picture.
  glBindFramebuffer(GL_FRAMEBUFFER, drawTarget_);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  state_.DepthMask(true);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const std::vector<Camera*>& cameras = drawList_.Cameras();
  const size_t firstShown = FirstShownCamera(cameras);
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (cameras[i]->targetTexture != nullptr || i >= firstShown) RenderCamera(*cameras[i]);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, drawTarget_);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  stats_.drawCalls += static_cast<uint64_t>(
      ui_.Draw(scene, *resources_, *diagnostics_, *textures_, Screen::Width(), Screen::Height()));
  ForgetState();
  if (drawTarget_ != screenFramebuffer_) screenTarget_.ResolveInto(screenFramebuffer_);

  stats_.programsBuilt = GlProgram::Compiled() - compiledBefore;
  stats_.meshesUploaded = meshes_.Uploads() - meshUploadsBefore;
  const GpuTextureCache::Uploads& uploads = textures_->UploadsThisFrame();
  stats_.picturesUploaded = uploads.pictures;
  stats_.pictureBytes = uploads.bytes;
  stats_.pictureStorage = uploads.stagingStorage;
  stats_.renderTargetsMade = uploads.renderTargets;
}

size_t Gles3Backend::FirstShownCamera(const std::vector<Camera*>& cameras) {
  // Every screen camera draws over the whole screen: one that clears its colour (to its sky or
  // a plain colour) hides every camera drawn before it.
  size_t first = 0;
  for (size_t i = 0; i < cameras.size(); ++i) {
    const Camera& camera = *cameras[i];
    const bool clearsColour = camera.clearMode == Camera::ClearMode::Skybox ||
                              camera.clearMode == Camera::ClearMode::SolidColor;
    if (camera.targetTexture == nullptr && clearsColour) first = i;
  }
  return first;
}

void Gles3Backend::RenderCamera(const Camera& camera) {
  const bool toTexture = camera.targetTexture != nullptr;
  if (toTexture && !camera.targetTexture->IsRenderTarget()) return;
  const unsigned framebuffer =
      toTexture ? textures_->Framebuffer(static_cast<const RenderTexture&>(*camera.targetTexture))
                : drawTarget_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, camera.PixelWidth(), camera.PixelHeight());
  ++stats_.cameras;

  state_.DepthMask(true);
  const Color clear =
      camera.clearMode == Camera::ClearMode::Skybox ? Color::Black() : camera.clearColor;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  switch (camera.clearMode) {
    case Camera::ClearMode::Skybox:
      // The sky clears the colour (or covers it with its kept picture).
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearMode::SolidColor:
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearMode::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearMode::Nothing:
      break;
  }
  state_.Set(GlState::Switch::kDepthTest, true);
  const bool sky = camera.clearMode == Camera::ClearMode::Skybox;
  if (sky) {
    MarkedSky(camera, framebuffer);
    ForgetState();
  }

  const Transform& transform = camera.GetTransform();
  // Drawing relative to the camera keeps float precision where the eye is, even with the
  // system's real distances.
  Pass pass(camera, camera.ProjectionMatrix() * Mat4::View(Vec3::Zero(), transform.Rotation()));
  meshDrawsThisPass_.clear();
  pass.lights = &LightsFor(camera);
  drawList_.SortTransparent(pass.eyePlace);
  const uint32_t firstTransparent = UploadInstances(pass);
  FindRingShadows(firstTransparent);
  FindCasters(pass);
  DrawOpaque(pass);
  DrawRocks(pass);
  DrawDots(pass);
  DrawRockPoints(pass);
  if (camera.drawLines) {
    stats_.drawCalls +=
        static_cast<uint64_t>(lines_.Draw(drawList_.Lines(), pass.viewProjection, pass.eyePlace));
    ForgetState();
  }
  if (!sky) DrawHalos(pass);
  DrawTransparent(pass, firstTransparent);
  if (toTexture) textures_->Resolve(static_cast<const RenderTexture&>(*camera.targetTexture));
}

SkyCache::View Gles3Backend::SkyViewOf(const Camera& camera) {
  SkyCache::View view;
  const Transform& transform = camera.GetTransform();
  view.forward = transform.Forward();
  view.up = transform.Up();
  view.fieldOfView = camera.fieldOfView;
  view.width = camera.PixelWidth();
  view.height = camera.PixelHeight();
  view.pointScale = SkyPass::PointScale(camera);
  view.tint = sky_.Tint();
  if (const Texture* map = sky_.Map()) {
    view.map = textures_->Get(*map, true);
    view.mapMember = textures_->Uploaded(*map, true);
  }
  view.glows = Glows(camera);
  return view;
}

void Gles3Backend::MarkedSky(const Camera& camera, unsigned framebuffer) {
  if (!skyMark_) {
    DrawSky(camera, framebuffer);
    return;
  }
  glFinish();
  skyMark_();
  DrawSky(camera, framebuffer);
  glFinish();
  skyMark_();
}

void Gles3Backend::DrawSky(const Camera& camera, unsigned framebuffer) {
  if (skyDrawing_ != SkyDrawing::kLeftOut && sky_.Prepare(*textures_)) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, camera.PixelWidth(), camera.PixelHeight());
  }
  // Known rather than asked of GL: in a browser a query waits for the GPU to catch up.
  const bool multisampled = drawTarget_ != screenFramebuffer_;
  if (camera.targetTexture != nullptr || multisampled) {
    glClear(GL_COLOR_BUFFER_BIT);
    stats_.drawCalls +=
        static_cast<uint64_t>(sky_.Draw(camera, *textures_, Glows(camera), SkyPass::Rows{}));
    ++stats_.skiesDrawn;
    return;
  }
  if (skyDrawing_ == SkyDrawing::kLeftOut) {
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  SkyCache::View view = SkyViewOf(camera);
  size_t chosen = 0;
  for (size_t i = 0; i < skyCaches_.size(); ++i) {
    if (skyCaches_[i].Suits(view)) {
      chosen = i;
      break;
    }
    if (skyCacheUsed_[i] < skyCacheUsed_[chosen]) chosen = i;
  }
  SkyCache& cache = skyCaches_[chosen];
  skyCacheUsed_[chosen] = frameNumber_;
  // A frame written to a file draws its own sky, exactly where the camera looks.
  const bool whole = texturesSynchronous_ || skyDrawing_ == SkyDrawing::kEveryFrame;
  uint32_t bands = whole ? SkyBands::kAll : cache.BandsToDraw(view);
  // A band that lags by less than the most allowed waits for a frame that has not already
  // paid for a large picture: the two together make the longest frames of a run.
  if (!whole && textures_->UploadsThisFrame().Heavy() && cache.Suits(view)) bands = 0;
  if (cache.Whole()) {
    if (skyDrawing_ == SkyDrawing::kShownOnly) bands = 0;
    if (skyDrawing_ == SkyDrawing::kBandEveryFrame) {
      bands = 1u << (frameNumber_ % SkyBands::kBands);
    }
  }
  skyBandsDrawn_ += static_cast<uint64_t>(std::popcount(bands));
  if (bands != 0) {
    // Bands next to each other are drawn as one.
    for (int first = 0; first < SkyBands::kBands;) {
      if ((bands & (1u << first)) == 0) {
        ++first;
        continue;
      }
      int count = 1;
      while (first + count < SkyBands::kBands && (bands & (1u << (first + count))) != 0) ++count;
      // The map's cells cover every pixel of the bands.
      cache.BeginDrawing(view, first, count, view.map != 0);
      const SkyPass::Rows rows{static_cast<float>(first) / SkyBands::kBands,
                               static_cast<float>(first + count) / SkyBands::kBands};
      stats_.drawCalls += static_cast<uint64_t>(sky_.Draw(camera, *textures_, view.glows, rows));
      stats_.skyBands += static_cast<uint64_t>(count);
      first += count;
    }
    cache.EndDrawing();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, camera.PixelWidth(), camera.PixelHeight());
  }
  // Every pixel of the camera's screen is the sky's copy: no clear of the colour needed.
  cache.Show(framebuffer);
  ++stats_.drawCalls;
}

Gles3Backend::Pass::Pass(const Camera& viewer, const Mat4& cameraRelativeViewProjection)
    : viewProjection(cameraRelativeViewProjection),
      eyePlace(viewer.GetTransform().PrecisePosition()),
      eye(eyePlace.ToFloat()),
      camera(&viewer),
      forward(viewer.GetTransform().Forward()),
      right(viewer.GetTransform().Right()),
      up(viewer.GetTransform().Up()),
      tanHalfFov(std::tan(viewer.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f)),
      aspect(viewer.Aspect()),
      pixelHeight(static_cast<float>(viewer.PixelHeight())) {}

// Tests a bounding sphere with a camera-relative centre against the view: first by depth along the
// forward axis, then against the half width and half height of the view at that depth.
bool Gles3Backend::OutsideView(const Pass& pass, Vec3 centre, float radius) const {
  const float depth = Dot(centre, pass.forward);
  if (depth + radius < pass.camera->nearClip || depth - radius > pass.camera->farClip) return true;
  // A sphere that reaches the eye's plane is kept: the view's half size at its depth may be zero
  // or negative, so the side test below would mean nothing.
  if (depth <= radius) return false;
  const float halfHeight = depth * pass.tanHalfFov;
  const float halfWidth = halfHeight * pass.aspect;
  // A little generous at the sides (a sphere reaches past its centre's offset by more than its
  // radius when seen at an angle): culling too little is only slower.
  const float slack = radius * 1.5f;
  return std::abs(Dot(centre, pass.right)) > halfWidth + slack ||
         std::abs(Dot(centre, pass.up)) > halfHeight + slack;
}

// Radius of the sphere on screen, in pixels. With tanHalfFov 0.577 and a height of 1080, a radius
// of 1 at depth 100 gives 1 / 57.7 * 540, about 9.4 pixels.
float Gles3Backend::PixelRadius(const Pass& pass, Vec3 centre, float radius) const {
  const float depth = Dot(centre, pass.forward);
  // Infinity stands for a sphere at or around the eye. LevelFor then stays at the finest mesh and
  // TexelsFor sets no size limit.
  if (depth <= radius) return std::numeric_limits<float>::infinity();
  return radius / (depth * pass.tanHalfFov) * pass.pixelHeight * 0.5f;
}

// Used for halos. Mesh instances take the two tests apart, because one that is too small may
// become a dot instead of vanishing.
bool Gles3Backend::Culled(const Pass& pass, Vec3 centre, float radius) const {
  return OutsideView(pass, centre, radius) ||
         PixelRadius(pass, centre, radius) < kSmallestPixelRadius;
}

// Goes by the mesh's name, so renaming a mesh changes how it is drawn: the prefix selects the
// sphere rules for dots and detail levels and lets the mesh pair with a ring for shadows.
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
    const auto& lights = *pass.lights;
    const size_t count = std::min(lights.size(), static_cast<size_t>(kMaxLights));
    for (size_t i = 0; i < count; ++i) {
      const Vec3 toLight = (lights[i].place - pass.eyePlace).ToFloat() - centre;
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

// Fills family_ with the mesh and its coarser versions, finest first. family_ is scratch space:
// the result holds only until the next call, and LevelFor reads it from there.
void Gles3Backend::FamilyOf(const Mesh& mesh) {
  family_.clear();
  // A longer chain can only be a loop of links; four levels are more than any family has.
  constexpr size_t kMaxMembers = 4;
  for (const Mesh* member = &mesh; member != nullptr && family_.size() < kMaxMembers;
       member = fullDetail_ ? nullptr : member->coarser) {
    const GpuMeshCache::GpuMesh& gpu = meshes_.Get(*member);
    // Edge length is stored per unit of radius, so LevelFor can multiply it by a radius in pixels
    // whatever the instance's scale. A mesh of zero radius gets 0 instead of a division by zero.
    family_.push_back({member, gpu.radius > 0.0f ? gpu.edge / gpu.radius : 0.0f});
  }
}

size_t Gles3Backend::LevelFor(float pixels, bool sphere) const {
  auto smooth = [pixels, sphere](float edgePerRadius) {
    if (!sphere) return edgePerRadius * pixels <= kMaxEdgePixels;
    // A chord of length e on a circle of radius r stands e^2 / 8r inside it.
    return edgePerRadius * edgePerRadius * pixels / 8.0f <= kMaxOutlinePixels;
  };
  size_t level = 0;
  while (level + 1 < family_.size() && smooth(family_[level + 1].edgePerRadius)) ++level;
  return level;
}

// Texture size to ask for at a given radius on screen. The cap at 1e6 keeps the conversion to int
// in range, and a radius of 0 asks for the smallest size unless full detail is on.
int Gles3Backend::TexelsFor(float pixels) const {
  if (fullDetail_ || !std::isfinite(pixels)) return GpuTextureCache::kAnySize;
  return static_cast<int>(std::min(std::ceil(pixels * kTexelsPerPixelRadius), 1e6f));
}

uint32_t Gles3Backend::UploadInstances(const Pass& pass) {
  const auto& opaque = drawList_.InstanceMatrices();
  const auto& transparent = drawList_.TransparentDraws();
  instanceData_.resize((opaque.size() + transparent.size()) * kFloatsPerInstance);
  // Points keep their size on a high-density screen.
  const float dotScale =
      pass.camera->targetTexture != nullptr ? 1.0f : std::max(Screen::DpiScale(), 1.0f);

  opaqueDraws_.clear();
  dotDraws_.clear();
  dotData_.clear();
  for (const DrawList::Batch& batch : drawList_.OpaqueBatches()) UploadBatch(pass, batch, dotScale);

  uint32_t written = 0;
  for (const OpaqueDraw& draw : opaqueDraws_) written = draw.first + draw.count;
  const uint32_t firstTransparent = written;
  float* out = instanceData_.data() + written * kFloatsPerInstance;
  visibleTransparent_.clear();
  for (uint32_t i = 0; i < transparent.size(); ++i) {
    const DrawList::TransparentDraw& draw = transparent[i];
    const Vec3 centre = (draw.place - pass.eyePlace).ToFloat();
    const float radius = meshes_.Get(*draw.mesh).radius * ScaleOf(draw.model);
    // Rings and cloud layers of a body drawn as a dot would only smudge the dot.
    if (OutsideView(pass, centre, radius)) continue;
    const float pixels = PixelRadius(pass, centre, radius);
    if (pixels < kDotPixelRadius) continue;
    FamilyOf(*draw.mesh);
    visibleTransparent_.push_back(
        {i, family_[LevelFor(pixels, IsSphere(*draw.mesh))].mesh, pixels});
    std::copy(std::begin(draw.model.m), std::end(draw.model.m), out);
    out[12] = centre.x;
    out[13] = centre.y;
    out[14] = centre.z;
    out += kFloatsPerInstance;
  }
  const size_t instances =
      AppendRocks(pass, static_cast<size_t>(out - instanceData_.data()) / kFloatsPerInstance);
  glBindBuffer(GL_ARRAY_BUFFER, dotBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dotData_.size() * sizeof(float)),
               dotData_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(instances * kFloatsPerInstance * sizeof(float)),
               instanceData_.data(), GL_STREAM_DRAW);
  return firstTransparent;
}

size_t Gles3Backend::AppendRocks(const Pass& pass, size_t written) {
  static_assert(sizeof(RockField::Rock) == kFloatsPerInstance * sizeof(float));
  rockDraws_.clear();
  fieldPlaces_.clear();
  const double now = Time::TimeSinceStart();
  const auto& fields = drawList_.RockFields();
  for (size_t f = 0; f < fields.size(); ++f) {
    const RockField& field = *fields[f];
    const Transform& transform = field.GetTransform();
    fieldPlaces_.push_back({(transform.PrecisePosition() - pass.eyePlace).ToFloat(),
                            transform.Rotation(), transform.WorldScale(),
                            static_cast<float>(now - field.Epoch())});
    const Vec3 scale = fieldPlaces_.back().scale;
    const float shortest = std::min({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // A field collapsed to nothing shows no rock as a mesh (nor as a point).
    if (!(shortest > 0.0f)) continue;
    const Vec3 eyeInField = transform.InverseTransformPrecise(pass.eyePlace).ToFloat();
    for (const RockField::Group& group : field.Groups())
      AppendRockGroup(pass, field, f, group, eyeInField, written);
  }
  return written;
}

void Gles3Backend::AppendRockGroup(const Pass& pass, const RockField& field, size_t fieldIndex,
                                   const RockField::Group& group, Vec3 eyeInField,
                                   size_t& written) {
  const RockPass::FieldPlace& place = fieldPlaces_[fieldIndex];
  const float largestPoint = fullDetail_ ? kPointPixelRadius : kRockPointPixelRadius;
  const float pixelsPerUnit = pass.pixelHeight * 0.5f / pass.tanHalfFov;
  const Vec3 s(std::fabs(place.scale.x), std::fabs(place.scale.y), std::fabs(place.scale.z));
  const float longest = std::max({s.x, s.y, s.z});
  const float shortest = std::min({s.x, s.y, s.z});
  const float meshRadius = meshes_.Get(*group.mesh).radius;
  // How far, in the field's units per unit of a rock's size, a rock may lie and still be drawn
  // larger than a point: its pixels are measured by depth, which within the view is at least
  // the distance over the view's corner factor, and the view takes a little beyond its edges.
  const float corner =
      std::sqrt(1.0f + pass.tanHalfFov * pass.tanHalfFov * (1.0f + pass.aspect * pass.aspect));
  const float reachPerSize =
      meshRadius * longest * (pixelsPerUnit / largestPoint * corner + 2.5f) / shortest;
  FamilyOf(*group.mesh);
  std::array<uint32_t, 4> counts{};
  std::array<float, 4> largest{};
  rockPicks_.clear();
  const auto& spots = field.Spots();
  const auto& rocks = field.Rocks();
  const auto& cells = field.Cells();
  for (uint32_t c = group.firstCell; c < group.firstCell + group.cellCount; ++c) {
    const RockField::Cell& cell = cells[c];
    // A cell whose largest rock would be a point even at the cell's nearest is passed over.
    const float cellReach = cell.reach + cell.largestSize * reachPerSize;
    if ((cell.centre - eyeInField).SqrLength() > cellReach * cellReach) continue;
    for (uint32_t i = cell.first; i < cell.first + cell.count; ++i) {
      const RockField::Spot& spot = spots[i];
      const float reach = spot.size * reachPerSize;
      if ((spot.position - eyeInField).SqrLength() > reach * reach) continue;
      // As the points' vertex stage measures it.
      const Vec3 centre = place.centre + place.turn * Scale(place.scale, spot.position);
      const Vec3 worldScale = Scale(place.scale, rocks[i].scale);
      const float radius = meshRadius * std::max({std::fabs(worldScale.x), std::fabs(worldScale.y),
                                                  std::fabs(worldScale.z)});
      // A rock not yet given its size is a point that covers nothing, wherever it stands (the
      // eye can be at it: the pixel measure would call it huge).
      if (!(radius > 0.0f)) continue;
      if (OutsideView(pass, centre, radius)) continue;
      const float pixels = PixelRadius(pass, centre, radius);
      if (pixels < largestPoint) continue;
      const size_t level = LevelFor(pixels, false);
      rockPicks_.push_back({i, static_cast<uint8_t>(level)});
      ++counts[level];
      largest[level] = std::max(largest[level], pixels);
    }
  }
  if (rockPicks_.empty()) return;
  instanceData_.resize((written + rockPicks_.size()) * kFloatsPerInstance);
  const Material& material = group.material ? *group.material : Material::Plain();
  for (size_t level = 0; level < family_.size(); ++level) {
    if (counts[level] == 0) continue;
    rockDraws_.push_back({family_[level].mesh, &material, static_cast<uint32_t>(written),
                          counts[level], largest[level], fieldIndex});
    float* out = instanceData_.data() + written * kFloatsPerInstance;
    for (const auto& [index, chosen] : rockPicks_) {
      if (chosen != level) continue;
      const auto* rock = reinterpret_cast<const float*>(&rocks[index]);
      std::copy(rock, rock + kFloatsPerInstance, out);
      out += kFloatsPerInstance;
    }
    written += counts[level];
  }
}

void Gles3Backend::DrawRocks(const Pass& pass) {
  for (const RockDraw& draw : rockDraws_) {
    DrawMesh(*draw.mesh, *draw.material, pass, draw.first, draw.count, draw.pixels, Shadowing{},
             &fieldPlaces_[draw.field]);
    stats_.triangles += draw.mesh->TriangleCount() * draw.count;
  }
}

void Gles3Backend::DrawRockPoints(const Pass& pass) {
  const auto& fields = drawList_.RockFields();
  if (fields.empty()) return;
  RockPass::PointView view;
  view.viewProjection = pass.viewProjection;
  view.forward = pass.forward;
  view.pixelsPerUnit = pass.pixelHeight * 0.5f / pass.tanHalfFov;
  view.largestPoint = fullDetail_ ? kPointPixelRadius : kRockPointPixelRadius;
  // Points keep their size on a high-density screen.
  view.dotScale = pass.camera->targetTexture != nullptr ? 1.0f : std::max(Screen::DpiScale(), 1.0f);
  view.texels = TexelsFor(0.0f);
  const EyeLights lights = LightsAboutEye(*pass.lights, pass.eyePlace);
  view.lights = lights.count;
  view.lightPositions = lights.positions.data();
  view.lightColors = lights.colours.data();
  view.lightRanges = lights.ranges.data();
  view.outside = [this, &pass](Vec3 centre, float radius) {
    return OutsideView(pass, centre, radius);
  };
  state_.Set(GlState::Switch::kBlend, true);
  state_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  state_.DepthMask(false);
  state_.DepthFunc(GL_LEQUAL);
  for (size_t f = 0; f < fields.size(); ++f) {
    stats_.drawCalls += static_cast<uint64_t>(
        rocks_.DrawPoints(*fields[f], fieldPlaces_[f], view, meshes_, *textures_));
  }
  ForgetState();
  state_.DepthFunc(GL_LESS);
  state_.DepthMask(true);
  state_.Set(GlState::Switch::kBlend, false);
}

void Gles3Backend::UploadBatch(const Pass& pass, const DrawList::Batch& batch, float dotScale) {
  constexpr uint8_t kSkip = 0xFF;
  constexpr uint8_t kDot = 0xFE;
  const auto& opaque = drawList_.InstanceMatrices();
  const auto& places = drawList_.InstancePlaces();
  FamilyOf(*batch.mesh);
  const float meshRadius = meshes_.Get(*batch.mesh).radius;
  const bool sphere = IsSphere(*batch.mesh);
  const float rockPoint = fullDetail_ ? kPointPixelRadius : kRockPointPixelRadius;
  const uint32_t firstDot = static_cast<uint32_t>(dotData_.size() / kFloatsPerDot);
  std::array<float, 4> largest{};
  std::array<uint32_t, 4> counts{};

  choice_.assign(batch.instanceCount, kSkip);
  for (uint32_t i = 0; i < batch.instanceCount; ++i) {
    const Mat4& model = opaque[batch.firstInstance + i];
    const Vec3 centre = (places[batch.firstInstance + i] - pass.eyePlace).ToFloat();
    const float radius = meshRadius * ScaleOf(model);
    if (OutsideView(pass, centre, radius)) continue;
    const float pixels = PixelRadius(pass, centre, radius);
    if (sphere && pixels < kDotPixelRadius) {
      // Grows from the smallest dot to the sphere's own size where the sphere takes over.
      const float diameter =
          kMinDotDiameter + (2.0f * kDotPixelRadius - kMinDotDiameter) * pixels / kDotPixelRadius;
      AddDot(pass, *batch.material, centre, diameter * dotScale, 1.0f);
      choice_[i] = kDot;
    } else if (!sphere && pixels < rockPoint) {
      // A point under one pixel fades with the part of the pixel the rock covers; above, it is
      // a disc as wide as the rock.
      const float diameter = std::max(2.0f * pixels, 1.0f);
      // A lit rock's disc is, on average, two thirds as bright as its brightest point, which
      // is the brightness the point is given.
      const float coverage =
          std::max(std::min(std::numbers::pi_v<float> * pixels * pixels, 1.0f) * kLitDiscMean,
                   kFarRockCoverage);
      AddDot(pass, *batch.material, centre, diameter * dotScale, coverage);
      choice_[i] = kDot;
    } else {
      const size_t level = LevelFor(pixels, sphere);
      choice_[i] = static_cast<uint8_t>(level);
      ++counts[level];
      largest[level] = std::max(largest[level], pixels);
    }
  }
  const uint32_t dots = static_cast<uint32_t>(dotData_.size() / kFloatsPerDot) - firstDot;
  if (dots > 0) dotDraws_.push_back({batch.material, firstDot, dots});

  uint32_t written =
      opaqueDraws_.empty() ? 0 : opaqueDraws_.back().first + opaqueDraws_.back().count;
  for (size_t level = 0; level < family_.size(); ++level) {
    if (counts[level] == 0) continue;
    opaqueDraws_.push_back(
        {family_[level].mesh, batch.material, written, counts[level], largest[level]});
    float* out = instanceData_.data() + static_cast<size_t>(written) * kFloatsPerInstance;
    for (uint32_t i = 0; i < batch.instanceCount; ++i) {
      if (choice_[i] != level) continue;
      const Mat4& model = opaque[batch.firstInstance + i];
      std::copy(std::begin(model.m), std::end(model.m), out);
      const Vec3 centre = (places[batch.firstInstance + i] - pass.eyePlace).ToFloat();
      out[12] = centre.x;
      out[13] = centre.y;
      out[14] = centre.z;
      out += kFloatsPerInstance;
    }
    written += counts[level];
  }
}

void Gles3Backend::DrawOpaque(const Pass& pass) {
  state_.Set(GlState::Switch::kBlend, false);
  state_.DepthMask(true);
  state_.DepthFunc(GL_LESS);
  for (size_t i = 0; i < opaqueDraws_.size(); ++i) {
    const OpaqueDraw& draw = opaqueDraws_[i];
    DrawMesh(*draw.mesh, *draw.material, pass, draw.first, draw.count, draw.pixels,
             ShadowingOfOpaque(i));
    stats_.triangles += draw.mesh->TriangleCount() * draw.count;
  }
}

void Gles3Backend::DrawTransparent(const Pass& pass, uint32_t firstInstance) {
  state_.Set(GlState::Switch::kBlend, true);
  state_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  state_.DepthMask(false);
  state_.Set(GlState::Switch::kPolygonOffsetFill, true);
  glPolygonOffset(kTransparentDepthSlope, kTransparentDepthSteps);
  uint32_t index = firstInstance;
  for (const TransparentView& view : visibleTransparent_) {
    const DrawList::TransparentDraw& draw = drawList_.TransparentDraws()[view.index];
    DrawMesh(*view.mesh, *draw.material, pass, index, 1, view.pixels,
             ShadowingOfTransparent(view.index, index, view.pixels));
    ++index;
    stats_.triangles += view.mesh->TriangleCount();
  }
  state_.Set(GlState::Switch::kPolygonOffsetFill, false);
  state_.DepthMask(true);
  state_.Set(GlState::Switch::kBlend, false);
}

void Gles3Backend::DrawDots(const Pass& pass) {
  if (dotData_.empty()) return;
  state_.UseProgram(dot_.Id());
  dot_.SetMatrix("uViewProjection", pass.viewProjection.m);
  state_.Set(GlState::Switch::kBlend, true);
  state_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  state_.DepthMask(false);
  state_.DepthFunc(GL_LEQUAL);
  state_.BindVertexArray(dotArray_);
  for (const DotDraw& draw : dotDraws_) {
    const Material& material = *draw.material;
    const Color c = material.color;
    dot_.SetVec4("uColor", c.r, c.g, c.b, c.a);
    // A point shows its map's mean colour only: the smallest upload has it.
    BindTexture(dot_, material, "_MainTex", "uMainTex", "uHasMainTex", 0, true, TexelsFor(0.0f));
    glDrawArrays(GL_POINTS, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count));
    ++stats_.drawCalls;
  }
  state_.DepthFunc(GL_LESS);
  state_.DepthMask(true);
  state_.Set(GlState::Switch::kBlend, false);
}

// Returns an angle in radians: the star's apparent radius, or kMinGlowRadiusPixels worth of angle
// if that is larger. With a field of view of 60 degrees and 1080 pixels, one pixel is about
// 0.00107, so the minimum is about 0.0043.
float Gles3Backend::GlowRadius(const Camera& camera, float distance, float radius) {
  const float tanHalf = std::tan(camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
  const float perPixel = 2.0f * tanHalf / static_cast<float>(std::max(camera.PixelHeight(), 1));
  const float apparent =
      distance > radius ? std::asin(radius / distance) : 0.5f * std::numbers::pi_v<float>;
  return std::max(apparent, kMinGlowRadiusPixels * perPixel);
}

// Divides by the brightest channel, so the glow keeps the light's hue but not its strength, then
// applies the tint: (2, 2, 1) becomes (1, 0.78, 0.25). The 1e-6 avoids dividing by zero for a
// black light.
Color Gles3Backend::GlowColor(const DrawList::Light& light) {
  const float scale = 1.0f / std::max({light.color.r, light.color.g, light.color.b, 1e-6f});
  return {light.color.r * scale * kGlowTint.r, light.color.g * scale * kGlowTint.g,
          light.color.b * scale * kGlowTint.b, 1.0f};
}

std::vector<SkyPass::Glow> Gles3Backend::Glows(const Camera& camera) const {
  std::vector<SkyPass::Glow> glows;
  const Vec3d eye = camera.GetTransform().PrecisePosition();
  for (const DrawList::Light& light : drawList_.Lights()) {
    if (glows.size() == SkyPass::kMaxGlows) break;
    const Vec3 toStar = (light.place - eye).ToFloat();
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
  state_.UseProgram(halo_.Id());
  halo_.SetMatrix("uViewProjection", pass.viewProjection.m);
  halo_.SetVec3("uRight", right.x, right.y, right.z);
  halo_.SetVec3("uUp", up.x, up.y, up.z);
  state_.Set(GlState::Switch::kBlend, true);
  state_.BlendFunc(GL_ONE, GL_ONE);
  state_.DepthMask(false);
  state_.Set(GlState::Switch::kCullFace, false);
  state_.BindVertexArray(haloArray_);
  for (const DrawList::Light& light : drawList_.Lights()) {
    const Vec3 centre = (light.place - pass.eyePlace).ToFloat();
    const float distance = centre.Length();
    if (distance <= light.radius) continue;
    // The glow's radius as seen, as a length at the star's distance.
    const float radius = std::tan(GlowRadius(*pass.camera, distance, light.radius)) * distance;
    const float size = radius * kHaloRadii;
    if (Culled(pass, centre, size)) continue;
    halo_.SetVec3("uCentre", centre.x, centre.y, centre.z);
    halo_.SetFloat("uSize", size);
    halo_.SetFloat("uRadii", kHaloRadii);
    const Color colour = GlowColor(light);
    halo_.SetVec3("uColor", colour.r, colour.g, colour.b);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
  }
  state_.DepthMask(true);
  state_.Set(GlState::Switch::kBlend, false);
}

// Any other shader name counts as lit, so an unknown one falls back to the lit programs. This must
// agree with the two tests at the top of ProgramFor.
bool Gles3Backend::IsLit(const Material& material) {
  return material.shader != "emissive" && material.shader != "unlit";
}

GlProgram* Gles3Backend::ProgramFor(const Material& material, const Shadowing& shadowing,
                                    int texels, int lights, bool tumbling) {
  // A field's rocks are drawn lit, whatever else their material asks for.
  if (material.shader == "emissive" && !tumbling) return &emissive_;
  if (material.shader == "unlit" && !tumbling) return &unlit_;
  auto has = [&](const char* slot, bool srgb) {
    const Texture* texture = material.GetTexture(slot);
    return texture != nullptr && textures_->Get(*texture, srgb, texels) != 0;
  };
  LitPrograms::Features features;
  features.lights = std::min(lights, kMaxLights);
  features.mainTex = has("_MainTex", true);
  features.bump = has("_BumpMap", false) && material.GetFloat("_NormalStrength", 1.0f) > 0.0f;
  features.specular = has("_SpecMask", false) && material.GetFloat("_Specular", 0.0f) > 0.0f;
  features.night = has("_NightTex", true);
  features.twoSided = TwoSided(material);
  features.ringShadow = shadowing.rings != nullptr;
  features.sphereShadow = shadowing.globe != nullptr;
  features.casters = static_cast<int>(shadowing.bodies.count);
  features.atmosphere = effects_.atmospheres && material.GetFloat("_Atmosphere", 0.0f) > 0.0f;
  features.shine = shadowing.shine.Any();
  features.tumbling = tumbling;
  const size_t before = lits_.Count();
  std::string error;
  GlProgram* program = lits_.Get(features, &error);
  // Said once: a program that failed is not built again.
  if (program == nullptr && lits_.Count() > before) diagnostics_->Report("render.shader", error);
  return program;
}

void Gles3Backend::DrawMesh(const Mesh& mesh, const Material& material, const Pass& pass,
                            uint32_t first, uint32_t count, float pixels,
                            const Shadowing& shadowing, const RockPass::FieldPlace* field) {
  // The sky material is drawn by the sky pass, never as a surface.
  if (material.shader == "starfield") return;
  const GpuMeshCache::GpuMesh& gpu = meshes_.Get(mesh);
  const int texels = TexelsFor(pixels);
  GlProgram* program = ProgramFor(material, shadowing, texels,
                                  static_cast<int>(pass.lights->size()), field != nullptr);
  if (program == nullptr) return;
  state_.UseProgram(program->Id());
  SetMaterial(*program, material, pass, texels);
  if (field != nullptr) RockPass::SetField(*program, *field);
  if (IsLit(material)) SetShadowing(*program, shadowing);

  if (TwoSided(material)) {
    state_.Set(GlState::Switch::kCullFace, false);
  } else {
    state_.Set(GlState::Switch::kCullFace, true);
    state_.CullFace(GL_BACK);
  }
  state_.FrontFace(gpu.clockwiseOnScreen ? GL_CW : GL_CCW);

  BindBatchArray(gpu, first);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++stats_.drawCalls;
}

void Gles3Backend::BindBatchArray(const GpuMeshCache::GpuMesh& gpu, uint32_t first) {
  const uint32_t draw = meshDrawsThisPass_[gpu.vertexArray]++;
  // A mesh drawn more often than that in a pass shares its own vertex array for the rest.
  if (draw >= kBatchArraysPerMesh) {
    state_.BindVertexArray(gpu.vertexArray);
    PointInstances(gpu.vertexArray, first);
    return;
  }
  const uint64_t pass = std::min<uint64_t>(stats_.cameras, 0xFF);
  const uint64_t key = (static_cast<uint64_t>(gpu.vertexArray) << 32) | (pass << 8) | draw;
  auto [found, added] = batchArrays_.try_emplace(key, 0u);
  if (added) {
    glGenVertexArrays(1, &found->second);
    state_.BindVertexArray(found->second);
    GpuMeshCache::PointAtVertices(gpu);
  } else {
    state_.BindVertexArray(found->second);
  }
  PointInstances(found->second, first);
}

void Gles3Backend::PointInstances(unsigned vertexArray, uint32_t first) {
  auto [pointed, added] = instancesPointed_.try_emplace(vertexArray, first);
  if (!added && pointed->second == first) return;
  pointed->second = first;
  // The attributes keep the buffer bound when they are pointed, whatever is bound later.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (GLuint column = 0; column < 4; ++column) {
    const GLuint attribute = kModelAttribute + column;
    if (added) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribDivisor(attribute, 1);
    }
    const size_t offset =
        (static_cast<size_t>(first) * kFloatsPerInstance + column * 4) * sizeof(float);
    glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, kFloatsPerInstance * sizeof(float),
                          reinterpret_cast<const void*>(offset));
  }
}

void Gles3Backend::BindCachedTexture(int unit, unsigned texture) {
  if (textures_->Deletions() != textureDeletionsSeen_) {
    textureDeletionsSeen_ = textures_->Deletions();
    state_.ForgetTextures();
  }
  state_.BindTexture(unit, texture);
}

void Gles3Backend::BindTexture(GlProgram& program, const Material& material, const char* slot,
                               const char* sampler, const char* flag, int unit, bool srgb,
                               int texels) {
  const Texture* texture = material.GetTexture(slot);
  const unsigned id = texture != nullptr ? textures_->Get(*texture, srgb, texels) : 0;
  BindCachedTexture(unit, id);
  program.SetInt(sampler, unit);
  program.SetInt(flag, id != 0 ? 1 : 0);
}

void Gles3Backend::SetMaterial(GlProgram& program, const Material& material, const Pass& pass,
                               int texels) {
  program.SetMatrix("uViewProjection", pass.viewProjection.m);
  const Color c = material.color;
  program.SetVec4("uColor", c.r, c.g, c.b, c.a);
  BindTexture(program, material, "_MainTex", "uMainTex", "uHasMainTex", 0, true, texels);
  if (&program == &emissive_) {
    program.SetFloat("uEmission", material.GetFloat("_Emission", 1.0f));
    return;
  }
  if (!IsLit(material)) return;
  BindTexture(program, material, "_BumpMap", "uBumpMap", "uHasBumpMap", 1, false, texels);
  BindTexture(program, material, "_SpecMask", "uSpecMask", "uHasSpecMask", 2, false, texels);
  BindTexture(program, material, "_NightTex", "uNightTex", "uHasNightTex", 3, true, texels);
  program.SetFloat("uNormalStrength", material.GetFloat("_NormalStrength", 1.0f));
  program.SetFloat("uAmbient", material.GetFloat("_Ambient", 0.03f));
  program.SetFloat("uSpecular", material.GetFloat("_Specular", 0.0f));
  program.SetFloat("uNightGlow", material.GetFloat("_NightGlow", 1.0f));
  program.SetFloat("uRoughness", std::max(material.GetFloat("_Roughness", kSeaRoughness), 0.02f));
  if (effects_.atmospheres && material.GetFloat("_Atmosphere", 0.0f) > 0.0f) {
    program.SetVec2("uAtmosphere", material.GetFloat("_Atmosphere", 0.0f),
                    material.GetFloat("_AtmosphereHaze", 0.3f));
    program.SetVec3("uAtmosphereColor", material.GetFloat("_AtmosphereRed", 0.3f),
                    material.GetFloat("_AtmosphereGreen", 0.5f),
                    material.GetFloat("_AtmosphereBlue", 1.0f));
  }

  const EyeLights lights = LightsAboutEye(*pass.lights, pass.eyePlace);
  if (lights.count > 0) {
    program.SetVec3Array("uLightPosition", lights.positions.data(), lights.count);
    program.SetVec3Array("uLightColor", lights.colours.data(), lights.count);
    program.SetFloatArray("uLightRange", lights.ranges.data(), lights.count);
    program.SetFloatArray("uLightRadius", lights.radii.data(), lights.count);
  }
}

// Pairs each visible ring with the globe at its centre, so that the ring can shade the globe and
// the globe the ring. The result refers to this pass's opaque draws and is rebuilt for every
// camera.
void Gles3Backend::FindRingShadows(uint32_t firstTransparent) {
  ringShadows_.clear();
  // Every model matrix of this pass, camera-relative, as uploaded.
  auto instance = [this](uint32_t index) { return &instanceData_[index * kFloatsPerInstance]; };
  for (uint32_t t = 0; t < visibleTransparent_.size(); ++t) {
    const TransparentView& view = visibleTransparent_[t];
    const DrawList::TransparentDraw& draw = drawList_.TransparentDraws()[view.index];
    // Recognised by name, and on the detail level chosen, so the coarser versions of a ring need
    // the prefix too.
    if (!view.mesh->Name().starts_with("Ring")) continue;
    const GpuMeshCache::GpuMesh& gpu = meshes_.Get(*view.mesh);
    const Mat4& m = draw.model;
    // The ring lies in its mesh's xz plane: its normal is the model's y axis.
    const float scale = Vec3(m.m[0], m.m[1], m.m[2]).Length();
    RingShadow ring;
    ring.ringDraw = view.index;
    const float* placed = instance(firstTransparent + t);
    // The centre comes from the uploaded matrix, which is camera-relative. The axes can come from
    // the draw's own matrix, since the upload changes only the translation.
    ring.centre = Vec3(placed[12], placed[13], placed[14]);
    ring.normal = Vec3(m.m[4], m.m[5], m.m[6]).Normalized();
    ring.inner = gpu.innerRadius * scale;
    ring.outer = gpu.radius * scale;
    ring.opacity = draw.material->GetTexture("_MainTex");
    // Passes over a ring with no map to read its opacity from, with no width, or with a model
    // matrix that gives no normal.
    if (ring.opacity == nullptr || ring.outer <= ring.inner || ring.normal == Vec3::Zero())
      continue;
    for (size_t i = 0; i < opaqueDraws_.size(); ++i) {
      const OpaqueDraw& globe = opaqueDraws_[i];
      // Shadow uniforms apply to a whole draw call, so only a sphere drawn alone can carry them.
      if (globe.count != 1 || !IsSphere(*globe.mesh)) continue;
      const float* g = instance(globe.first);
      const Vec3 centre(g[12], g[13], g[14]);
      const float radius =
          meshes_.Get(*globe.mesh).radius *
          std::max({Vec3(g[0], g[1], g[2]).Length(), Vec3(g[4], g[5], g[6]).Length(),
                    Vec3(g[8], g[9], g[10]).Length()});
      // The globe sits at the ring's centre (the mesh's inner edge may lie inside it: the map
      // is clear there).
      if ((centre - ring.centre).Length() > 0.05f * ring.outer || radius > ring.outer) continue;
      // The first sphere that fits is taken. For a ring with outer radius 100, its centre may be
      // up to 5 away and its radius at most 100.
      ring.globeDraw = static_cast<int>(i);
      ring.globeCentre = centre;
      ring.globeRadius = radius;
      break;
    }
    ringShadows_.push_back(ring);
  }
}

Gles3Backend::Shadowing Gles3Backend::ShadowingOfOpaque(size_t draw) {
  Shadowing shadowing;
  for (const RingShadow& ring : ringShadows_) {
    if (ring.globeDraw == static_cast<int>(draw)) shadowing.rings = &ring;
  }
  const OpaqueDraw& opaque = opaqueDraws_[draw];
  // Batches of many (rocks, alike moons) take no shadows of other bodies: they are small; nor
  // do spheres a few pixels across, where no shadow could be seen.
  if (opaque.count != 1 || !IsSphere(*opaque.mesh) || !IsLit(*opaque.material) ||
      opaque.pixels < kShadowedPixelRadius) {
    return shadowing;
  }
  const float* m = &instanceData_[opaque.first * kFloatsPerInstance];
  const Vec3 centre(m[12], m[13], m[14]);
  const float radius = meshes_.Get(*opaque.mesh).radius *
                       std::max({Vec3(m[0], m[1], m[2]).Length(), Vec3(m[4], m[5], m[6]).Length(),
                                 Vec3(m[8], m[9], m[10]).Length()});
  if (shadowing.rings == nullptr) shadowing.rings = RingInFrontOf(centre, radius);
  shadowing.bodies = BodyShadowsOf(centre, radius);
  shadowing.shine = ShineOn(centre, radius);
  return shadowing;
}

Gles3Backend::Shadowing Gles3Backend::ShadowingOfTransparent(uint32_t draw, uint32_t instance,
                                                             float pixels) {
  Shadowing shadowing;
  for (const RingShadow& ring : ringShadows_) {
    if (ring.ringDraw == draw && ring.globeDraw >= 0) shadowing.globe = &ring;
  }
  const DrawList::TransparentDraw& transparent = drawList_.TransparentDraws()[draw];
  // A cloud layer is darkened with the ground beneath it.
  if (shadowing.globe == nullptr && IsSphere(*transparent.mesh) && IsLit(*transparent.material) &&
      pixels >= kShadowedPixelRadius) {
    const float* m = &instanceData_[instance * kFloatsPerInstance];
    const float radius = meshes_.Get(*transparent.mesh).radius * ScaleOf(transparent.model);
    shadowing.bodies = BodyShadowsOf(Vec3(m[12], m[13], m[14]), radius);
  }
  return shadowing;
}

const std::vector<DrawList::Light>& Gles3Backend::LightsFor(const Camera& camera) {
  if (!camera.ownLight) return drawList_.Lights();
  const Transform& transform = camera.GetTransform();
  const Vec3d from = transform.PrecisePosition() + Vec3d(-transform.Forward() * kOwnLightBehind +
                                                         (transform.Up() + transform.Right()) *
                                                             (kOwnLightBehind * kOwnLightAside));
  ownLight_.assign(1, DrawList::Light{from.ToFloat(), from, kOwnLightColor, 0.0f, 0.0f});
  return ownLight_;
}

void Gles3Backend::FindCasters(const Pass& pass) {
  casters_.clear();
  casterUmbra_.clear();
  casterShine_.clear();
  // A camera's own light stands beside it: nothing it could see is in another body's shadow.
  castShadows_ = effects_.bodyShadows && !pass.lights->empty() && !pass.camera->ownLight;
  if (!castShadows_) return;
  const DrawList::Light& first = pass.lights->front();
  shadowLight_ = {(first.place - pass.eyePlace).ToFloat(), first.radius};
  shadowEye_ = pass.eyePlace;
  // Once a frame, and only in a frame whose views take shadows.
  if (trueShadowsFrame_ != frameNumber_ && scene_ != nullptr) {
    trueShadows_.Gather(*scene_);
    trueShadowsFrame_ = frameNumber_;
  }
  trueShadows_.SetStar(first.place, first.radius);
  shadowLightColor_ = Vec3(first.color.r, first.color.g, first.color.b);
  const auto& matrices = drawList_.InstanceMatrices();
  const auto& places = drawList_.InstancePlaces();
  for (const DrawList::Batch& batch : drawList_.OpaqueBatches()) {
    if (!IsSphere(*batch.mesh) || !IsLit(*batch.material)) continue;
    const float meshRadius = meshes_.Get(*batch.mesh).radius;
    const float umbraLight = batch.material->GetFloat("_UmbraLight", 0.0f);
    const float shine = batch.material->GetFloat("_Earthshine", 0.0f);
    for (uint32_t i = 0; i < batch.instanceCount; ++i) {
      const Mat4& model = matrices[batch.firstInstance + i];
      const Vec3 centre = (places[batch.firstInstance + i] - pass.eyePlace).ToFloat();
      casters_.push_back({centre, meshRadius * ScaleOf(model)});
      casterUmbra_.push_back(kUmbraCopper * umbraLight);
      casterShine_.push_back(shine);
    }
  }
  // Out of every view, but their shadows and the light they throw back may fall on what is in one.
  for (const MeshRenderer* renderer : drawList_.LeftOut()) {
    const Material* material = renderer->GetMaterial();
    if (material == nullptr) material = &Material::Plain();
    const Mesh& mesh = *renderer->Holder()->mesh;
    if (!IsSphere(mesh) || !IsLit(*material)) continue;
    const Transform& transform = renderer->GetTransform();
    const Vec3 scale = transform.WorldScale();
    const float size = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vec3 centre = (transform.PrecisePosition() - pass.eyePlace).ToFloat();
    casters_.push_back({centre, meshes_.Get(mesh).radius * size});
    casterUmbra_.push_back(kUmbraCopper * material->GetFloat("_UmbraLight", 0.0f));
    casterShine_.push_back(material->GetFloat("_Earthshine", 0.0f));
  }
}

Gles3Backend::BodyShadows Gles3Backend::BodyShadowsOf(Vec3 centre, float radius) {
  BodyShadows shadows;
  if (!castShadows_) return shadows;
  if (const auto shading = trueShadows_.Shade(centre, radius, shadowEye_)) {
    shadows.star = shading->star;
    shadows.count = shading->count;
    for (size_t k = 0; k < shading->count; ++k) {
      shadows.casters[k] = shading->casters[k];
      shadows.umbra[k] = kUmbraCopper * shading->umbraLight[k];
    }
    return shadows;
  }
  if (casters_.size() < 2) return shadows;
  shadows.star = shadowLight_;
  const ShadowCasters::Choice choice =
      ShadowCasters::Choose({centre, radius}, shadowLight_, casters_);
  shadows.count = choice.count;
  for (size_t k = 0; k < choice.count; ++k) {
    shadows.casters[k] = casters_[choice.index[k]];
    shadows.umbra[k] = casterUmbra_[choice.index[k]];
  }
  return shadows;
}

Gles3Backend::Shine Gles3Backend::ShineOn(Vec3 centre, float radius) const {
  Shine shine;
  if (!castShadows_) return shine;
  const ShadowCasters::Sphere* brightest = nullptr;
  float strength = 0.0f;
  float largest = kShineAngle;
  for (size_t k = 0; k < casters_.size(); ++k) {
    const ShadowCasters::Sphere& other = casters_[k];
    if (casterShine_[k] <= 0.0f || other.radius <= radius) continue;
    const float distance = (other.centre - centre).Length();
    if (distance <= other.radius + radius) continue;
    const float angle = other.radius / distance;
    if (angle < largest) continue;
    largest = angle;
    brightest = &other;
    strength = casterShine_[k];
  }
  if (brightest == nullptr) return shine;
  // The part of the neighbour's face towards the body that is in daylight.
  const Vec3 toStar = (shadowLight_.centre - brightest->centre).Normalized();
  const Vec3 toBody = (centre - brightest->centre).Normalized();
  const float lit = 0.5f * (1.0f + Dot(toStar, toBody));
  shine.centre = brightest->centre;
  shine.light = shadowLightColor_ * (strength * lit);
  return shine;
}

const Gles3Backend::RingShadow* Gles3Backend::RingInFrontOf(Vec3 centre, float radius) const {
  if (!castShadows_) return nullptr;
  const Vec3 toLight = shadowLight_.centre - centre;
  const float distance = toLight.Length();
  if (distance <= 0.0f) return nullptr;
  const Vec3 l = toLight / distance;
  for (const RingShadow& ring : ringShadows_) {
    const float across = Dot(l, ring.normal);
    if (std::abs(across) < 1e-5f) continue;
    const float t = Dot(ring.centre - centre, ring.normal) / across;
    // The ring plane must lie between the body (allowing for its size) and the star.
    if (t < -radius / std::abs(across) || t > distance) continue;
    const float r = (centre + l * t - ring.centre).Length();
    if (r + radius / std::abs(across) < ring.inner || r - radius / std::abs(across) > ring.outer)
      continue;
    return &ring;
  }
  return nullptr;
}

void Gles3Backend::SetShadowing(GlProgram& program, const Shadowing& shadowing) {
  const RingShadow* rings = shadowing.rings;
  if (rings != nullptr) {
    BindCachedTexture(4, textures_->Get(*rings->opacity, true));
    program.SetInt("uRingTex", 4);
    program.SetVec3("uRingCentre", rings->centre.x, rings->centre.y, rings->centre.z);
    program.SetVec3("uRingNormal", rings->normal.x, rings->normal.y, rings->normal.z);
    program.SetVec2("uRingRadii", rings->inner, rings->outer);
  }
  const RingShadow* globe = shadowing.globe;
  if (globe != nullptr) {
    program.SetVec4("uShadowSphere", globe->globeCentre.x, globe->globeCentre.y,
                    globe->globeCentre.z, globe->globeRadius);
  }
  if (shadowing.shine.Any()) {
    const Shine& shine = shadowing.shine;
    program.SetVec3("uShineCentre", shine.centre.x, shine.centre.y, shine.centre.z);
    program.SetVec3("uShineLight", shine.light.x, shine.light.y, shine.light.z);
  }
  const BodyShadows& bodies = shadowing.bodies;
  if (bodies.count > 0) {
    static_assert(ShadowCasters::kMaxCasters == LitPrograms::kMaxCasters);
    std::array<float, ShadowCasters::kMaxCasters * 4> spheres{};
    std::array<float, ShadowCasters::kMaxCasters * 3> umbra{};
    for (size_t k = 0; k < bodies.count; ++k) {
      const ShadowCasters::Sphere& caster = bodies.casters[k];
      spheres[k * 4] = caster.centre.x;
      spheres[k * 4 + 1] = caster.centre.y;
      spheres[k * 4 + 2] = caster.centre.z;
      spheres[k * 4 + 3] = caster.radius;
      umbra[k * 3] = bodies.umbra[k].x;
      umbra[k * 3 + 1] = bodies.umbra[k].y;
      umbra[k * 3 + 2] = bodies.umbra[k].z;
    }
    const auto count = static_cast<GLsizei>(bodies.count);
    program.SetVec4("uShadowStar", bodies.star.centre.x, bodies.star.centre.y, bodies.star.centre.z,
                    bodies.star.radius);
    program.SetVec4Array("uCasters", spheres.data(), count);
    program.SetVec3Array("uCasterUmbra", umbra.data(), count);
  }
}

}  // namespace solar
