#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gles3/gl_program.h"
#include "platform/render/gles3/gpu_mesh_cache.h"
#include "platform/render/gles3/gpu_texture_cache.h"
#include "platform/render/gles3/sky_pass.h"
#include "platform/render/gles3/ui_pass.h"
#include "platform/render/render_backend.h"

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
  // to nothing to a pixel, and a belt of thousands of far rocks would cost the most.
  static constexpr float kSmallestPixelRadius = 0.15f;
  // Below this drawn radius a rock is a faint point whose brightness stands for the part of a
  // pixel it covers, rather than a mesh that lands on a pixel centre or misses it (sparkle).
  static constexpr float kPointPixelRadius = 0.5f;
  // Spheres (planets, moons, stars) smaller than this drawn radius are drawn as round dots of
  // at least kMinDotDiameter, so that a whole-system view still shows every body.
  static constexpr float kDotPixelRadius = 2.0f;
  static constexpr float kMinDotDiameter = 2.5f;
  static constexpr const char* kSkyMaterial = "Material/Sky";
  static constexpr const char* kStarCatalog = "Sky/Stars";

  Gles3Backend(ResourceStore& resources, Diagnostics& diagnostics);
  ~Gles3Backend() override;

  // Compiles every program. On failure reports "render.shader" with the shader's name and the
  // driver's message, and returns false: the back end must not be used then.
  bool Initialize();
  // Samples per pixel of render textures (the screen's are the host's); before Initialize.
  void SetSamples(int samples) { samples_ = samples; }
  // The framebuffer that stands for the screen (0: the window's own).
  void SetScreenFramebuffer(unsigned framebuffer) { screenFramebuffer_ = framebuffer; }

  void RenderFrame(Scene& scene) override;
  const RenderStats& LastFrameStats() const override { return stats_; }
  const DrawList& LastDrawList() const { return drawList_; }

 private:
  struct Pass {
    Mat4 viewProjection;  // of camera-relative positions
    Vec3 eye;
    const Camera* camera;
  };
  // A ring system and the globe inside it, which shade each other; camera-relative.
  struct RingShadow {
    uint32_t ringDraw = 0;  // into the draw list's transparent draws
    Vec3 centre;
    Vec3 normal;
    float inner = 0.0f;
    float outer = 0.0f;
    const Texture* opacity = nullptr;  // the ring's map: alpha is how much light it stops
    int globeBatch = -1;               // the globe's opaque batch; -1 when there is none
    Vec3 globeCentre;
    float globeRadius = 0.0f;
  };
  // What shades one draw: the rings round it, or the globe inside it.
  struct Shadowing {
    const RingShadow* rings = nullptr;
    const RingShadow* globe = nullptr;
  };
  // The instances of one opaque batch that the camera can see, after culling.
  struct VisibleRange {
    uint32_t first = 0;
    uint32_t count = 0;
  };

  void LoadSky();
  void RenderCamera(const Camera& camera);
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
  void DrawMesh(const Mesh& mesh, const Material& material, const Pass& pass, uint32_t first,
                uint32_t count, const Shadowing& shadowing);
  GlProgram& ProgramFor(const Material& material);
  void SetMaterial(GlProgram& program, const Material& material, const Pass& pass);
  // Rings (meshes named "Ring...") and the single-instance spheres at their centres.
  void FindRingShadows(const Pass& pass);
  Shadowing ShadowingOfBatch(size_t batch) const;
  Shadowing ShadowingOfTransparent(uint32_t draw) const;
  void SetShadowing(GlProgram& program, const Shadowing& shadowing);
  void BindTexture(GlProgram& program, const Material& material, const char* slot,
                   const char* sampler, const char* flag, int unit, bool srgb);

  ResourceStore* resources_;
  Diagnostics* diagnostics_;
  unsigned screenFramebuffer_ = 0;
  int samples_ = 1;
  bool ready_ = false;
  bool skyLoaded_ = false;

  GlProgram lit_;
  GlProgram emissive_;
  GlProgram unlit_;
  GlProgram halo_;
  GlProgram dot_;
  GpuMeshCache meshes_;
  std::unique_ptr<GpuTextureCache> textures_;
  SkyPass sky_;
  UiPass ui_;
  DrawList drawList_;
  std::vector<float> instanceData_;
  std::vector<VisibleRange> visible_;
  // Per opaque batch, its renderers drawn as dots this pass, into dotData_.
  std::vector<VisibleRange> dots_;
  std::vector<float> dotData_;
  // Indices of the transparent draws the camera can see.
  std::vector<uint32_t> visibleTransparent_;
  std::vector<RingShadow> ringShadows_;
  unsigned dotArray_ = 0;
  unsigned dotBuffer_ = 0;
  unsigned instanceBuffer_ = 0;
  unsigned haloArray_ = 0;
  unsigned haloBuffer_ = 0;
  RenderStats stats_;
};

}  // namespace solar
