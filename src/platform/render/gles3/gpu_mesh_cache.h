#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace solar {

class Mesh;

// Vertex arrays of the meshes drawn so far, uploaded on first use and kept: meshes are assets
// that live for the whole program. Attributes: 0 position, 1 normal, 2 uv, 3 tangent; 4 to 7
// are left for the per-instance model matrix.
class GpuMeshCache {
 public:
  struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    std::size_t vertexCount = 0;
    // Our world axes (x right, y up, z forward) are mirrored by the view transform, so faces
    // wound anticlockwise about their outward normal appear clockwise on the screen.
    bool clockwiseOnScreen = true;
    // Distance of the farthest and of the nearest vertex from the mesh's origin, mesh units
    // (a ring's outer and inner edge).
    float radius = 0.0f;
    float innerRadius = 0.0f;
    // Mean length of a triangle's edge, mesh units: how coarse the mesh looks at a size.
    float edge = 0.0f;
  };

  // True when most faces are wound anticlockwise about their normals (or, without normals,
  // about the direction away from the mesh's centre).
  static bool WoundAboutNormals(const Mesh& mesh);

  // Points the bound vertex array's attributes 0 to 3 at the mesh's vertices and gives it the
  // mesh's indices, so that another vertex array than the mesh's own can draw it.
  static void PointAtVertices(const GpuMesh& gpu);

  ~GpuMeshCache();
  // Leaves the vertex array bound as it was; the caller binds the mesh's.
  const GpuMesh& Get(const Mesh& mesh);
  std::size_t Size() const { return meshes_.size(); }
  // Uploads so far, a mesh uploaded again (its size changed) counted again.
  uint64_t Uploads() const { return uploads_; }

 private:
  static void Upload(const Mesh& mesh, GpuMesh& gpu);

  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  uint64_t uploads_ = 0;
};

}  // namespace solar
