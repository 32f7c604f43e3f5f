#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/mat4.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/render/gles3/gl_program.h"
#include "platform/render/rock_field.h"

namespace solar {

class DrawList;
class GpuMeshCache;
class GpuTextureCache;

// The GPU side of the rock fields: a copy of each field's rocks in a buffer of its own,
// uploaded when the field's copy changes, and the points that stand for the rocks too small to
// show their shape, chosen and lit in the vertex stage. The rocks drawn as meshes go through
// the lit program's turning variant with the few instances the CPU picks near the eye.
class RockPass {
 public:
  // Where a field is in one view: the uniforms its rocks are placed and turned with.
  struct FieldPlace {
    Vec3 centre;        // camera-relative
    Quat turn;          // world rotation
    Vec3 scale;         // world scale
    float time = 0.0f;  // seconds since the field's epoch
  };
  // What the points of one view need.
  struct PointView {
    Mat4 viewProjection;
    Vec3 forward;
    float pixelsPerUnit = 0.0f;  // drawn radius in pixels per unit of radius at depth one
    float largestPoint = 0.0f;   // drawn radius from which a rock is a mesh
    float dotScale = 1.0f;
    int lights = 0;
    const float* lightPositions = nullptr;  // camera-relative, three floats each
    const float* lightColors = nullptr;
    const float* lightRanges = nullptr;
    int texels = 0;  // for the smallest upload of a map: its mean colour
    // Whether a camera-relative sphere lies wholly outside the view.
    std::function<bool(Vec3 centre, float radius)> outside;
  };

  RockPass() = default;
  ~RockPass();
  RockPass(const RockPass&) = delete;
  RockPass& operator=(const RockPass&) = delete;

  static constexpr int kMaxLights = 8;
  // A field of up to this many rocks draws a point for each rock too small to be a mesh; a
  // larger one draws about as many points as this, each carrying the light of the rocks left
  // out, and every rock again as it nears the size of a mesh.
  static constexpr size_t kRocksInFull = 25000;

  // The share of a field's small rocks that are drawn as points, by the field's rocks.
  static float ShareDrawn(size_t rocks);

  // Builds the points' program for one light; the others are built when first drawn with.
  bool Initialize(std::string* error);
  // Uploads the fields whose rocks changed and lets go of the buffers of fields gone.
  void BeginFrame(const DrawList& list);
  // Draws the points of every group of the field; returns the draws made.
  int DrawPoints(const RockField& field, const FieldPlace& place, const PointView& view,
                 GpuMeshCache& meshes, GpuTextureCache& textures);

  // The field's uniforms in a program that places its rocks.
  static void SetField(GlProgram& program, const FieldPlace& place);

 private:
  struct Buffers {
    unsigned buffer = 0;
    unsigned pointArray = 0;
    uint64_t version = 0;
    uint64_t frame = 0;
  };
  void Upload(const RockField& field, Buffers& buffers);
  // The points' program for this many lights, or null when it does not build.
  GlProgram* PointsFor(int lights, std::string* error);
  // Draws the group's rocks in the cells the view shows, a draw for each run of them; returns
  // the draws made.
  int DrawGroupCells(const RockField& field, const RockField::Group& group, float meshRadius,
                     const FieldPlace& place, const PointView& view);

  std::array<std::unique_ptr<GlProgram>, kMaxLights + 1> points_;
  std::unordered_map<const RockField*, Buffers> fields_;
  uint64_t frame_ = 0;
  std::vector<float> radii_;
};

}  // namespace solar
