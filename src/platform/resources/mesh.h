#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace solar {

// Triangle mesh data in CPU memory, in the object's local units. Every vertex array has one
// entry per vertex (normals, texture coordinates and tangents may be empty when the source had
// none); indices are triangles, three per face, counter-clockwise seen from outside. Uploaded
// once by the renderer; a copy is a new mesh with the same data.
class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  // xyz the tangent along +u, w the handedness (+1 or -1) of the bitangent.
  std::vector<std::array<float, 4>> tangents;
  std::vector<uint32_t> indices;
  // The next member of the mesh's family with fewer triangles ("Name-Hi" -> "-Mi" -> "-Lo"),
  // linked by the resource store; null for the coarsest and for meshes of no family. A
  // renderer may draw it in place of this one where the difference is too small to see.
  const Mesh* coarser = nullptr;

  size_t VertexCount() const { return positions.size(); }
  // The largest distance of a vertex from the origin; worked out again only once the positions
  // were resized or moved to other memory (an edit of a vertex in place is not seen: meshes are
  // built once).
  float Radius() const;
  size_t TriangleCount() const { return indices.size() / 3; }

  // Smooth normals from the triangles (area-weighted), for every vertex. Vertices that share a
  // position but not an index (a texture seam) get their own sums; callers that want them
  // equal weld first or pass normals.
  void RecalculateNormals();
  // Tangents from the texture coordinates, per triangle summed and made perpendicular to each
  // normal, with the handedness of the bitangent in w. Needs normals and uvs; clears the
  // tangents when either is missing.
  void RecalculateTangents();

 private:
  std::string name_;
  mutable const Vec3* radiusOf_ = nullptr;
  mutable size_t radiusCount_ = 0;
  mutable float radius_ = 0.0f;
};

}  // namespace solar
