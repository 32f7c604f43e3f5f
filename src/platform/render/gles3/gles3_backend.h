#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gles3/gl_program.h"
#include "platform/render/gles3/gl_state.h"
#include "platform/render/gles3/gpu_mesh_cache.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/render/gles3/line_pass.h"
#include "platform/render/gles3/lit_programs.h"
#include "platform/render/gles3/rock_pass.h"
#include "platform/render/gles3/screen_target.h"
#include "platform/render/gles3/sky_cache.h"
#include "platform/render/gles3/sky_pass.h"
#include "platform/render/gles3/ui_pass.h"
#include "platform/render/render_backend.h"
#include "platform/render/rock_field.h"
#include "platform/render/shadow_casters.h"
#include "platform/render/true_scale_shadows.h"

namespace solar {

class Camera;
class Diagnostics;
class Material;
class ResourceStore;
class Texture;

// The forward renderer over OpenGL ES 3.0, for the window, the headless host and the browser.
// Per camera (render-target cameras first): the sky, opaque batches as instanced draws, star
// halos, transparent draws back to front; then the user interface on the screen. Colour is
// computed linear and written as sRGB. Needs a current GL context for its whole life.
class Gles3Backend final : public RenderBackend {
 public:
  static constexpr int kMaxLights = 8;
  // Renderers whose drawn radius is below this many pixels are skipped: they would add next
  // to nothing to a pixel.
  static constexpr float kSmallestPixelRadius = 0.15f;
  // Rocks, however small, stay points of at least this coverage: one alone adds little, but a
  // belt of thousands seen from afar is a faint band. Points cost next to nothing to draw.
  static constexpr float kFarRockCoverage = 0.25f;
  // Below this drawn radius a rock is a faint point whose brightness stands for the part of a
  // pixel it covers, rather than a mesh that lands on a pixel centre or misses it (sparkle).
  static constexpr float kPointPixelRadius = 0.5f;
  // Below this drawn radius a rock is a round point of its surface's mean colour: its shape
  // would cover a few pixels at most, each of them worth hundreds of triangles.
  static constexpr float kRockPointPixelRadius = 2.0f;
  // Any other draw takes the coarsest member of its mesh's family whose triangles' mean edge stays
  // below this many pixels, so that no facet or corner of the outline can be seen.
  static constexpr float kMaxEdgePixels = 6.0f;
  // A sphere's facets cannot be seen inside it (its normals are interpolated and lit per
  // pixel), only along its outline: a sphere takes the coarsest member whose outline stays
  // within this many pixels of the true circle, however large its triangles.
  static constexpr float kMaxOutlinePixels = 0.25f;
  // Texels along a texture's width that a surface of a drawn radius of one pixel can show: a
  // sphere shows half its map's width across its diameter.
  static constexpr float kTexelsPerPixelRadius = 4.0f;
  // Spheres (planets, moons, stars) smaller than this drawn radius are drawn as round dots of
  // at least kMinDotDiameter, so that a whole-system view still shows every body.
  static constexpr float kDotPixelRadius = 2.0f;
  static constexpr float kMinDotDiameter = 2.5f;
  static constexpr const char* kSkyMaterial = "Material/Sky";
  static constexpr const char* kStarCatalog = "Sky/Stars";

  // Samples per pixel a renderer multisamples with unless told otherwise: none on a software
  // renderer (it would cost nearly half of every frame there), else asked.
  static int DefaultSamples(std::string_view renderer, int asked);
  // Of the cameras in drawing order, the index of the first screen camera whose picture
  // shows: every screen camera covers the whole screen, so those before the last one that
  // clears its colour are hidden and are not drawn. Cameras with render targets always draw.
  static size_t FirstShownCamera(const std::vector<Camera*>& cameras);

  Gles3Backend(ResourceStore& resources, Diagnostics& diagnostics);
  ~Gles3Backend() override;

  // Compiles every program. On failure reports "render.shader" with the shader's name and the
  // driver's message, and returns false: the back end must not be used then.
  bool Initialize();
  // Samples per pixel of the screen and of render textures, whatever the renderer; before
  // Initialize. The hosts give a screen without samples: the back end multisamples it itself
  // (drawing into a framebuffer of its own and resolving it into the screen's), so that one
  // rule decides on every host.
  void SetSamples(int samples) {
    samples_ = samples;
    samplesByRenderer_ = false;
  }
  // As SetSamples, with DefaultSamples for this context's renderer.
  void SetDefaultSamples(int asked) {
    samples_ = asked;
    samplesByRenderer_ = true;
  }
  // The renderer's name where GL_RENDERER hides it (a browser's); before Initialize.
  void SetRendererName(std::string name) { rendererName_ = std::move(name); }
  // Samples per pixel drawn with, as decided by Initialize: 1 without multisampling.
  int Samples() const { return samples_; }
  // The framebuffer that stands for the screen (0: the window's own).
  void SetScreenFramebuffer(unsigned framebuffer) { screenFramebuffer_ = framebuffer; }
  // Full detail draws every body with the mesh and textures it is dressed with, whatever its
  // size on the screen (rocks turn into points only below kPointPixelRadius); otherwise each
  // draw takes the coarsest level that looks the same at its size.
  void SetFullDetail(bool full) { fullDetail_ = full; }
  // The lit shader's costlier effects, each on unless switched off (to measure what they cost,
  // side by side in one run).
  struct LitEffects {
    bool bodyShadows = true;  // other bodies' shadows
    bool atmospheres = true;  // haze at the limb
  };
  void SetLitEffects(LitEffects effects) { effects_ = effects; }
  // How a screen without multisampling gets its sky: kept and drawn again a band at a time (as
  // the program runs), or, to measure the parts of that cost side by side: left out (the
  // colour only cleared), drawn whole in every frame, kept and never drawn again once whole
  // (what showing the kept picture costs), or kept with one band drawn again in every frame
  // (what a band costs).
  enum class SkyDrawing { kKept, kLeftOut, kEveryFrame, kShownOnly, kBandEveryFrame };
  void SetSkyDrawing(SkyDrawing drawing) { skyDrawing_ = drawing; }
  // Bands of kept skies drawn so far (a whole sky counts as SkyBands::kBands).
  uint64_t SkyBandsDrawn() const { return skyBandsDrawn_; }
  // When set, called just before and just after each camera's sky, with the GPU's work up to
  // there done (glFinish), so that a benchmark can read what the sky alone costs; the waits
  // split the GPU's work, so a frame costs a little more while it is set.
  void SetSkyMark(std::function<void()> mark) { skyMark_ = std::move(mark); }
  // Lit programs built so far: one per set of features a draw has needed.
  size_t LitProgramCount() const { return lits_.Count(); }
  // From now on, decode pictures on the frame thread and wait for those under way, so that
  // each frame shows every picture at the size it asks for (a frame written to a file).
  void SetTexturesSynchronous(bool synchronous);

  void RenderFrame(Scene& scene) override;
  const RenderStats& LastFrameStats() const override { return stats_; }
  const DrawList& LastDrawList() const { return drawList_; }

 private:
  struct Pass {
    Pass(const Camera& camera, const Mat4& viewProjection);

    Mat4 viewProjection;  // of camera-relative positions
    Vec3d eyePlace;       // the camera's world place, unrounded: what positions are taken from
    Vec3 eye;             // the same rounded
    const Camera* camera;
    // What the culling and level choice of every draw ask of the camera, found once.
    Vec3 forward;
    Vec3 right;
    Vec3 up;
    float tanHalfFov = 0.0f;  // of the vertical field of view
    float aspect = 1.0f;
    float pixelHeight = 0.0f;
    // The lights of this view: the scene's, or the camera's own.
    const std::vector<DrawList::Light>* lights = nullptr;
  };
  // A ring system and the globe inside it, which shade each other; camera-relative.
  struct RingShadow {
    uint32_t ringDraw = 0;  // into the draw list's transparent draws
    Vec3 centre;
    Vec3 normal;
    float inner = 0.0f;
    float outer = 0.0f;
    const Texture* opacity = nullptr;  // the ring's map: alpha is how much light it stops
    int globeDraw = -1;                // into opaqueDraws_; -1 when there is no globe
    Vec3 globeCentre;
    float globeRadius = 0.0f;
  };
  // Other bodies that stand between one body and its first star: camera-relative spheres and
  // the light left in the middle of each one's shadow, and the star as they are measured
  // against (where the bodies' real sizes and distances are known, laid out about this body
  // at the real scale).
  struct BodyShadows {
    ShadowCasters::Sphere star;
    size_t count = 0;
    std::array<ShadowCasters::Sphere, ShadowCasters::kMaxCasters> casters{};
    std::array<Vec3, ShadowCasters::kMaxCasters> umbra{};
  };
  // Daylight thrown back by a larger neighbour that looks big from here and whose material
  // gives _Earthshine (Earth seen from the Moon): its camera-relative centre and the light it
  // sends; none when that light is 0.
  struct Shine {
    Vec3 centre;
    Vec3 light;
    bool Any() const { return light != Vec3::Zero(); }
  };
  // What shades one draw: the rings round it or in front of it, the globe inside it, and the
  // bodies that can eclipse it; and what lights its night side.
  struct Shadowing {
    const RingShadow* rings = nullptr;
    const RingShadow* globe = nullptr;
    BodyShadows bodies;
    Shine shine;
  };
  // Instances of one opaque batch at one level that the camera can see, after culling.
  struct OpaqueDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
    // The largest drawn radius among them, pixels: the texture detail they can show.
    float pixels = 0.0f;
  };
  // The points that stand for the renderers of one opaque batch, into dotData_.
  struct DotDraw {
    const Material* material = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
  };
  struct TransparentView {
    uint32_t index = 0;  // into the draw list's transparent draws
    const Mesh* mesh = nullptr;
    float pixels = 0.0f;
  };
  // The rocks of a field's group near enough to show their shape, at one level.
  struct RockDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t first = 0;  // into the uploaded instances, each a RockField::Rock
    uint32_t count = 0;
    float pixels = 0.0f;
    size_t field = 0;  // into the draw list's rock fields
  };
  // A mesh of a family as the level choice sees it.
  struct FamilyMember {
    const Mesh* mesh = nullptr;
    float edgePerRadius = 0.0f;  // mean triangle edge over the mesh's radius
  };

  void LoadSky();
  void RenderCamera(const Camera& camera);
  // The background of a camera that clears to the sky, into the bound framebuffer: drawn, or
  // for the screen's camera the kept picture when its view has not turned since.
  void DrawSky(const Camera& camera, unsigned framebuffer);
  // DrawSky between two calls of the sky mark, when there is one.
  void MarkedSky(const Camera& camera, unsigned framebuffer);
  // What the kept picture of the sky must match for this camera.
  SkyCache::View SkyViewOf(const Camera& camera);
  // Writes the camera-relative model matrices of what the camera can see; returns the index of
  // the first transparent draw's instance.
  uint32_t UploadInstances(const Pass& pass);
  // Outside the view, or smaller than a fraction of a pixel.
  bool Culled(const Pass& pass, Vec3 centre, float radius) const;
  bool OutsideView(const Pass& pass, Vec3 centre, float radius) const;
  // Drawn radius in pixels of a sphere at the camera-relative centre; huge when the camera is
  // inside it.
  float PixelRadius(const Pass& pass, Vec3 centre, float radius) const;
  // Meshes that stand for round bodies, which keep a visible size however far they are.
  static bool IsSphere(const Mesh& mesh);
  // The mesh and its coarser family members, finest first; only the mesh at full detail.
  void FamilyOf(const Mesh& mesh);
  // Index into family_ of the coarsest member that still looks smooth at the drawn radius.
  size_t LevelFor(float pixels, bool sphere) const;
  // Texels along a texture's width worth uploading for a drawn radius; no limit at full detail.
  int TexelsFor(float pixels) const;
  void UploadBatch(const Pass& pass, const DrawList::Batch& batch, float dotScale);
  // Places each rock field in the view and appends, after the instances written so far, the
  // rocks near enough to be drawn as meshes; returns the instances written in all.
  size_t AppendRocks(const Pass& pass, size_t written);
  void AppendRockGroup(const Pass& pass, const RockField& field, size_t fieldIndex,
                       const RockField::Group& group, Vec3 eyeInField, size_t& written);
  void DrawRocks(const Pass& pass);
  void DrawRockPoints(const Pass& pass);
  void AddDot(const Pass& pass, const Material& material, Vec3 centre, float diameter,
              float coverage);
  void DrawDots(const Pass& pass);
  void DrawOpaque(const Pass& pass);
  void DrawHalos(const Pass& pass);
  // The glows of the lights for the sky pass.
  std::vector<SkyPass::Glow> Glows(const Camera& camera) const;
  // Apparent radius (radians) of a star's glow: its own, or a few pixels when it is far.
  static float GlowRadius(const Camera& camera, float distance, float radius);
  static Color GlowColor(const DrawList::Light& light);
  void DrawTransparent(const Pass& pass, uint32_t firstInstance);
  // A field's rocks give the field's place: the instances are RockField::Rocks.
  void DrawMesh(const Mesh& mesh, const Material& material, const Pass& pass, uint32_t first,
                uint32_t count, float pixels, const Shadowing& shadowing,
                const RockPass::FieldPlace* field = nullptr);
  static bool IsLit(const Material& material);
  // The program that draws the material with this shadowing; null when it does not build.
  GlProgram* ProgramFor(const Material& material, const Shadowing& shadowing, int texels,
                        int lights, bool tumbling = false);
  void SetMaterial(GlProgram& program, const Material& material, const Pass& pass, int texels);
  // Rings (meshes named "Ring...") and the single-instance spheres at their centres.
  void FindRingShadows(uint32_t firstTransparent);
  Shadowing ShadowingOfOpaque(size_t draw);
  // draw into the draw list's transparent draws, instance into the uploaded instances; pixels
  // its drawn radius.
  Shadowing ShadowingOfTransparent(uint32_t draw, uint32_t instance, float pixels);
  // Every lit sphere of the frame, seen or not, camera-relative: what can cast a shadow.
  void FindCasters(const Pass& pass);
  // The casters between a camera-relative sphere and the pass's first light.
  BodyShadows BodyShadowsOf(Vec3 centre, float radius);
  // The neighbour whose daylight reaches a camera-relative sphere, from among the casters.
  Shine ShineOn(Vec3 centre, float radius) const;
  // The ring system the light crosses on its way to a sphere that is not its globe.
  const RingShadow* RingInFrontOf(Vec3 centre, float radius) const;
  // The lights a camera draws with: its own light from beside it, or the scene's.
  const std::vector<DrawList::Light>& LightsFor(const Camera& camera);
  void SetShadowing(GlProgram& program, const Shadowing& shadowing);
  void BindTexture(GlProgram& program, const Material& material, const char* slot,
                   const char* sampler, const char* flag, int unit, bool srgb, int texels);
  // Binds a texture from the texture cache, which may have deleted textures since (whose
  // names a new texture can take): then what the units hold is asked of GL again.
  void BindCachedTexture(int unit, unsigned texture);
  // Binds a vertex array that draws the mesh's instances from the first one. Each draw of a
  // mesh in a pass (the first, the second, ...) has a vertex array of its own, whose instance
  // attributes keep pointing where they were last set: in a steady view that is where its
  // instances are again, and nothing needs pointing.
  void BindBatchArray(const GpuMeshCache::GpuMesh& gpu, uint32_t first);
  // Points the bound vertex array at the instances from the first one, unless it does.
  void PointInstances(unsigned vertexArray, uint32_t first);
  // After code that sets GL's state itself (the sky, the rock points, the lines, the
  // interface).
  void ForgetState() { state_.Forget(); }

  ResourceStore* resources_;
  Diagnostics* diagnostics_;
  unsigned screenFramebuffer_ = 0;
  // What this frame draws the screen into: the screen's own, or screenTarget_'s.
  unsigned drawTarget_ = 0;
  ScreenTarget screenTarget_;
  std::string rendererName_;
  int samples_ = 1;
  bool samplesByRenderer_ = false;
  bool ready_ = false;
  bool skyLoaded_ = false;
  bool fullDetail_ = false;
  bool texturesSynchronous_ = false;
  LitEffects effects_;
  SkyDrawing skyDrawing_ = SkyDrawing::kKept;

  LitPrograms lits_;
  GlProgram emissive_;
  GlProgram unlit_;
  GlProgram halo_;
  GlProgram dot_;
  GpuMeshCache meshes_;
  std::unique_ptr<GpuTextureCache> textures_;
  SkyPass sky_;
  // Kept pictures of the sky, one for each camera that draws it on the screen (the scene's
  // and a viewing camera above it): each frame takes the one that holds its view, else the one
  // used least recently.
  std::array<SkyCache, 2> skyCaches_;
  std::array<uint64_t, 2> skyCacheUsed_{};
  uint64_t frameNumber_ = 0;
  LinePass lines_;
  UiPass ui_;
  DrawList drawList_;
  std::vector<float> instanceData_;
  std::vector<OpaqueDraw> opaqueDraws_;
  std::vector<DotDraw> dotDraws_;
  std::vector<float> dotData_;
  std::vector<TransparentView> visibleTransparent_;
  RockPass rocks_;
  std::vector<RockPass::FieldPlace> fieldPlaces_;
  std::vector<RockDraw> rockDraws_;
  // Scratch of one rock group: the rocks drawn as meshes and the level of each.
  std::vector<std::pair<uint32_t, uint8_t>> rockPicks_;
  // Scratch of one batch: its family, and per instance the member drawn or a skip or a dot.
  std::vector<FamilyMember> family_;
  std::vector<uint8_t> choice_;
  std::vector<RingShadow> ringShadows_;
  std::vector<ShadowCasters::Sphere> casters_;
  std::vector<Vec3> casterUmbra_;
  // Per caster, the part of the star's light it throws on a smaller neighbour's night side.
  std::vector<float> casterShine_;
  // The bodies' real sizes and places, which shape the shadows where they are known, and the
  // frame they were gathered for; the scene of the frame being drawn.
  TrueScaleShadows trueShadows_;
  uint64_t trueShadowsFrame_ = 0;
  const Scene* scene_ = nullptr;
  // The first light of the pass, camera-relative, as the casters are chosen against it, and
  // the pass's eye.
  ShadowCasters::Sphere shadowLight_;
  Vec3d shadowEye_;
  Vec3 shadowLightColor_;
  bool castShadows_ = false;
  std::vector<DrawList::Light> ownLight_;
  GlState state_;
  uint64_t textureDeletionsSeen_ = 0;
  // Per vertex array that draws instances, the first instance its attributes point at.
  std::unordered_map<unsigned, uint32_t> instancesPointed_;
  // The vertex arrays of a mesh's draws by pass, mesh and draw of the mesh in the pass; the
  // draws of each mesh so far in this pass.
  static constexpr uint32_t kBatchArraysPerMesh = 8;
  std::unordered_map<uint64_t, unsigned> batchArrays_;
  std::unordered_map<unsigned, uint32_t> meshDrawsThisPass_;
  unsigned dotArray_ = 0;
  unsigned dotBuffer_ = 0;
  unsigned instanceBuffer_ = 0;
  unsigned haloArray_ = 0;
  unsigned haloBuffer_ = 0;
  RenderStats stats_;
  uint64_t skyBandsDrawn_ = 0;
  std::function<void()> skyMark_;
};

}  // namespace solar
