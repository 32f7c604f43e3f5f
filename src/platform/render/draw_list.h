#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/vec3.h"
#include "platform/math/vec3d.h"
#include "platform/render/camera_views.h"

namespace solar {

class Camera;
class LineRenderer;
class Material;
class Mesh;
class MeshRenderer;
class RockField;
class Scene;
class SceneObject;
class Transform;

// What one frame draws, gathered from the scene on the CPU and shared by every back end: the
// cameras in drawing order, the opaque draws merged into instanced batches, the transparent
// draws, the lines, and the point lights that emissive surfaces give off. Buffers are kept between
// frames so that rebuilding a frame of thousands of renderers allocates nothing. Beside each
// model matrix (world, float) lies the world place of its object unrounded, which a back end
// takes the camera's place from before it rounds: drawn relative to the camera, a moon
// thousands of millions of units from the origin keeps its place to the metre.
class DrawList {
 public:
  // Renderers that share a mesh and a material that draws alike, drawn in one instanced call.
  struct Batch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t firstInstance = 0;  // into InstanceMatrices()
    uint32_t instanceCount = 0;
  };
  struct TransparentDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model;
    Vec3d place;               // the model's translation, unrounded
    float sqrDistance = 0.0f;  // from the viewer of the last SortTransparent
  };
  // Every renderer with an emissive material lights the scene from its centre.
  struct Light {
    Vec3 position;
    Vec3d place;          // position, unrounded
    Color color;          // the material's colour times its emission
    float range = 0.0f;   // world units; 0 reaches everywhere
    float radius = 0.0f;  // half the drawn size, world units
  };

  void Build(const Scene& scene);
  // Orders the transparent draws back to front as seen from viewer.
  void SortTransparent(Vec3d viewer);

  // Render-target cameras first, then by depth; ties keep hierarchy order.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<Batch>& OpaqueBatches() const { return batches_; }
  const std::vector<Mat4>& InstanceMatrices() const { return instances_; }
  // The translations of InstanceMatrices(), unrounded, index for index.
  const std::vector<Vec3d>& InstancePlaces() const { return places_; }
  const std::vector<TransparentDraw>& TransparentDraws() const { return transparent_; }
  const std::vector<Light>& Lights() const { return lights_; }
  // Enabled rock fields on active objects, brought up to date for this frame, in the order they
  // were added. Their rocks' renderers are not among the batches.
  const std::vector<const RockField*>& RockFields() const { return fields_; }
  // Opaque renderers left out because no camera can show them, in scene order, unplaced: what
  // is shown may still lie in their shadow or in the light they throw back.
  const std::vector<const MeshRenderer*>& LeftOut() const { return leftOut_; }
  // Enabled line renderers with at least two points, in hierarchy order.
  const std::vector<const LineRenderer*>& Lines() const { return lines_; }
  // Triangles one camera draws of the scene's meshes, rocks at the meshes they are dressed with.
  uint64_t TriangleCount() const;

  static bool IsTransparent(const Material& material);
  static bool IsEmissive(const Material& material);
  // Equal for materials that DrawsLike() each other; different ones rarely collide.
  static uint64_t DrawHash(const Material& material);

 private:
  struct BatchKey {
    const Mesh* mesh;
    uint64_t hash;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    std::size_t operator()(const BatchKey& key) const;
  };
  struct PendingInstance {
    uint32_t batch;
    Mat4 model;
    Vec3d place;
  };

  void Add(const MeshRenderer& renderer);
  // Whether some camera may show the mesh on this transform, asked of the place it has or, when
  // that is not worked out yet, of where its bound says it can be.
  bool MayShow(const Transform& transform, const Mesh& mesh);
  // The largest distance of a vertex from the mesh's origin, kept per mesh.
  float MeshRadius(const Mesh& mesh);
  void AddOpaque(const Mesh& mesh, const Material& material, const Mat4& model, Vec3d place);
  void GatherInstances();

  std::vector<Camera*> cameras_;
  std::vector<Batch> batches_;
  // Next batch with the same key (hash collision of unlike materials), or -1.
  std::vector<int32_t> nextWithKey_;
  std::unordered_map<BatchKey, uint32_t, BatchKeyHash> batchIndex_;
  std::vector<PendingInstance> pending_;
  std::vector<Mat4> instances_;
  std::vector<Vec3d> places_;
  std::vector<TransparentDraw> transparent_;
  std::vector<Light> lights_;
  std::vector<const LineRenderer*> lines_;
  std::vector<const RockField*> fields_;
  std::vector<const MeshRenderer*> leftOut_;
  CameraViews views_;
  struct KnownRadius {
    const void* vertices = nullptr;
    size_t count = 0;
    float radius = 0.0f;
  };
  std::unordered_map<const Mesh*, KnownRadius> meshRadii_;
  const Mesh* lastMesh_ = nullptr;
  KnownRadius* lastRadius_ = nullptr;
};

}  // namespace solar
