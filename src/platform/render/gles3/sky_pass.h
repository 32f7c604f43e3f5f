#pragma once

#include <vector>

#include "platform/render/gles3/gl_program.h"
#include "platform/render/star_catalog.h"

namespace solar {

class Camera;
class GpuTextureCache;
class Material;

// The background at infinity: the sky map of the "Sky" material (dimmed) and the catalogue
// stars as points. Without a sky map the background stays the camera's clear colour; without a
// catalogue the stars are placed procedurally.
class SkyPass {
 public:
  bool Initialize(std::string* error);
  ~SkyPass();
  // The sky material may be null; stars is what to draw as points.
  void SetSky(const Material* sky, std::vector<SkyStar> stars);
  // Draws into the bound framebuffer; returns the draw calls made.
  int Draw(const Camera& camera, GpuTextureCache& textures);
  size_t StarCount() const { return starCount_; }

 private:
  GlProgram skyProgram_;
  GlProgram starProgram_;
  const Material* sky_ = nullptr;
  unsigned triangleArray_ = 0;
  unsigned triangleBuffer_ = 0;
  unsigned starArray_ = 0;
  unsigned starBuffer_ = 0;
  size_t starCount_ = 0;
};

}  // namespace solar
