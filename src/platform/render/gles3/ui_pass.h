#pragma once

#include <array>

#include <map>
#include <string>
#include <vector>

#include "platform/render/gles3/gl_program.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/ui_rect.h"

namespace solar {

class Canvas;
class Diagnostics;
class GpuTextureCache;
class ResourceStore;
class Scene;
class SceneObject;

// Draws every canvas of the scene over the frame: canvases by sorting order, their elements
// in hierarchy order (later on top): images, raw images and text.
class UiPass {
 public:
  static constexpr const char* kFontPath = "Font/DejaVuSans";

  ~UiPass();
  bool Initialize(std::string* error);
  // Returns the draw calls made.
  int Draw(const Scene& scene, ResourceStore& resources, Diagnostics& diagnostics,
           GpuTextureCache& textures, int screenWidth, int screenHeight);

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  enum class Mode { Colour = 0, Picture = 1, Encoded = 2, Text = 3 };
  // The part of the screen drawn into; off: all of it.
  struct Scissor {
    bool on = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Scissor&) const = default;
  };
  // Vertices drawn alike: one draw call. The frame's vertices are sent in one upload and
  // drawn batch by batch, each program, texture and scissor set only where it changes.
  struct Batch {
    unsigned texture = 0;
    Mode mode = Mode::Colour;
    Scissor scissor;
    size_t first = 0;
    size_t count = 0;
  };

  // clip: what the element's clipping ancestors let through (the screen when none).
  void DrawCanvas(const Canvas& canvas, const SceneObject& object, GpuTextureCache& textures,
                  const ScreenRect& clip);
  // Limits drawing to the rectangle from now on; the whole screen switches the limit off.
  void Clip(const ScreenRect& clip);
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               const float colour[4]);
  void Use(unsigned texture, Mode mode);
  // Ends the batch under way.
  void Flush();
  // Uploads the vertices and draws the batches.
  void Submit(int screenWidth, int screenHeight);
  unsigned FaceTexture(const FontAtlas::Face& face);
  bool LoadFont(ResourceStore& resources, Diagnostics& diagnostics);

  std::array<GlProgram, 4> programs_;  // by Mode
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  // Where the batch under way begins in vertices_, and the scissor it is drawn with.
  size_t batchStart_ = 0;
  Scissor scissor_;
  unsigned texture_ = 0;
  Mode mode_ = Mode::Colour;
  int draws_ = 0;
  ScreenRect screen_;
  FontAtlas font_;
  bool fontTried_ = false;
  std::map<const FontAtlas::Face*, unsigned> faceTextures_;
};

}  // namespace solar
