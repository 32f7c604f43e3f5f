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
  static constexpr int kMaxGlows = 8;
  // A star's glow on the sky: added in linear light to the map behind it.
  struct Glow {
    Vec3 direction;       // unit, from the camera towards the star
    float radius = 0.0f;  // the star's apparent radius, radians
    Color color;          // linear
  };

  bool Initialize(std::string* error);
  ~SkyPass();
  // The sky material may be null; stars is what to draw as points.
  void SetSky(const Material* sky, std::vector<SkyStar> stars);
  // Draws into the bound framebuffer, with at most kMaxGlows glows; returns the draw calls made.
  int Draw(const Camera& camera, GpuTextureCache& textures, const std::vector<Glow>& glows);
  size_t StarCount() const { return starCount_; }

 private:
  void SetGlows(const std::vector<Glow>& glows);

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
