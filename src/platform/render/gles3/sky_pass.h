#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/math/mat4.h"
#include "platform/render/gles3/gl_program.h"
#include "platform/render/star_catalog.h"

namespace solar {

class Camera;
class GpuTextureCache;
class Material;
class Texture;

// The background at infinity: the sky map of the "Sky" material (dimmed) and the catalogue
// stars as points. Without a sky map the background stays the camera's clear colour; without a
// catalogue the stars are placed procedurally.
//
// The map lies on a sphere of cells round the camera. Cells out of view are left out; those a
// star's glow reaches are drawn by a program that adds the glow, the others by one that only
// looks the map up, since a software renderer pays for the glow at every pixel it draws.
class SkyPass {
 public:
  static constexpr int kMaxGlows = 8;
  // Star radii from a glow's centre at which it has faded out: beyond, the sky is the map's.
  static constexpr float kGlowRadii = 8.0f;
  // The least light a glow must add somewhere in a cell for the cell to be drawn with it:
  // under half of one level of the picture where the encoding is steepest (near black), so
  // that leaving the glow out further off moves no pixel by a level but by rounding. (Near a
  // large star, the Sun seen from the Earth in the default scale, its last faint radii reach
  // round most of the sphere, and drawing them doubles the sky's cost.)
  static constexpr float kGlowFloor = 0.45f / 255.0f / 12.92f;
  // Cells of the sphere along the longitude and the latitude: fine enough that the map's
  // coordinates interpolated across a cell stay within a hundredth of a texel.
  static constexpr int kSphereColumns = 64;
  static constexpr int kSphereRows = 32;
  // A star's glow on the sky: added in linear light to the map behind it.
  struct Glow {
    Vec3 direction;       // unit, from the camera towards the star
    float radius = 0.0f;  // the star's apparent radius, radians
    Color color;          // linear
  };

  // The light, linear, that a glow of colour 1 adds at a distance from its star's centre in
  // star radii: the fall-off the glow's shader draws, here to tell which cells it reaches.
  static float GlowLight(float radii);
  // Star radii beyond which a glow adds less than kGlowFloor.
  static float GlowReach();

  bool Initialize(std::string* error);
  ~SkyPass();
  // The sky material may be null; stars is what to draw as points.
  void SetSky(const Material* sky, std::vector<SkyStar> stars);
  // The part of the camera's picture to draw: rows from a part of its height to another (0 at
  // the bottom, 1 at the top).
  struct Rows {
    float bottom = 0.0f;
    float top = 1.0f;
  };
  // Draws into the bound framebuffer, with at most kMaxGlows glows, the cells that reach into
  // rows (the scissor keeps the drawing inside them); returns the draw calls made.
  int Draw(const Camera& camera, GpuTextureCache& textures, const std::vector<Glow>& glows,
           Rows rows);
  size_t StarCount() const { return starCount_; }
  // Besides the camera's turn and the glows, what the picture drawn depends on: the sky map
  // (null when there is none), its tint, and the size of the stars' points for the camera.
  const Texture* Map() const;
  Color Tint() const;
  static float PointScale(const Camera& camera);
  // Cells drawn by the last Draw, with and without a glow.
  int GlowCells() const { return glowCells_; }
  int PlainCells() const { return plainCells_; }

 private:
  // One cell of the sphere: where it is, how far it reaches, and its triangles.
  struct Cell {
    Vec3 centre;          // unit
    float radius = 0.0f;  // radians from the centre to its farthest corner
    uint32_t first = 0;   // into cellIndices_
    uint32_t count = 0;
  };

  // A cone round the part of the view drawn: its axis, and the angle from it to the farthest
  // corner of the rows.
  struct Reach {
    Vec3 middle;
    float angle = 0.0f;
  };
  static Reach ReachOf(const Camera& camera, Rows rows);

  void MakeSphere();
  // Sorts the cells in view into those without a glow (first) and those with one.
  void ChooseCells(const std::vector<Glow>& glows, const Reach& reach);
  // Lists the stars whose points can reach into the rows (in the catalogue's order, so that
  // overlapping points add up as in a drawing of them all); returns how many.
  size_t ChooseStars(const Camera& camera, const Reach& reach);
  // The glow program for count glows, compiled on its first use; null if it does not compile.
  GlProgram* GlowProgram(int count);
  void SetMap(GlProgram& program, unsigned mapId);
  void SetGlows(GlProgram& program, const std::vector<Glow>& glows, int count);

  GlProgram skyProgram_;
  std::array<std::unique_ptr<GlProgram>, kMaxGlows> glowPrograms_;
  GlProgram starProgram_;
  const Material* sky_ = nullptr;
  unsigned sphereArray_ = 0;
  unsigned sphereBuffer_ = 0;
  unsigned sphereIndices_ = 0;
  std::vector<Cell> cells_;
  std::vector<uint16_t> cellIndices_;
  // This frame's triangles: the plain cells', then the glowing cells'.
  std::vector<uint16_t> frameIndices_;
  size_t plainIndexCount_ = 0;
  int glowCells_ = 0;
  int plainCells_ = 0;
  unsigned starArray_ = 0;
  unsigned starBuffer_ = 0;
  unsigned starIndices_ = 0;
  size_t starCount_ = 0;
  std::vector<Vec3> starDirections_;
  float largestStarPoint_ = 0.0f;  // pixels before the point scale
  std::vector<uint32_t> frameStars_;
};

}  // namespace solar
