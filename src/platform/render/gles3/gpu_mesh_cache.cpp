/*
 * Turns meshes into vertex arrays that OpenGL can draw, each made when first asked for and filled
 * again when the mesh's vertex or index count changes. Get looks the mesh up by address and calls
 * Upload, which interleaves the attributes, fills both buffers and measures the mesh's size,
 * coarseness and winding for the caller. PointAtVertices holds the vertex layout, so Upload and
 * other vertex arrays read the buffers alike. The OpenGL context must be current for Get and for
 * the destructor.
 */
#include "platform/render/gles3/gpu_mesh_cache.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/render/gles3/gl.h"
#include "platform/resources/mesh.h"

namespace solar {
namespace {

constexpr int kFloatsPerVertex = 12;

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
  }
}

const GpuMeshCache::GpuMesh& GpuMeshCache::Get(const Mesh& mesh) {
  // A mesh not seen before gets an empty entry here, whose zero vertexArray leads to the upload
  // below. References into an unordered_map outlive a rehash, so one returned earlier stays valid
  // as meshes are added.
  GpuMesh& gpu = meshes_[&mesh];
  // A mesh whose size changed since its upload is not the one we uploaded.
  if (gpu.vertexArray == 0 || gpu.vertexCount != mesh.VertexCount() ||
      gpu.indexCount != static_cast<int>(mesh.indices.size())) {
    Upload(mesh, gpu);
    ++uploads_;
  }
  return gpu;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
  std::vector<float> vertices;
  vertices.reserve(mesh.VertexCount() * kFloatsPerVertex);
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    const Vec3 p = mesh.positions[i];
    // Without normals a mesh is taken to be round about its centre, like our spheres.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : p.Normalized();
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
    const std::array<float, 4> t =
        i < mesh.tangents.size() ? mesh.tangents[i] : std::array<float, 4>{1, 0, 0, 1};
    vertices.insert(vertices.end(),
                    {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, t[0], t[1], t[2], t[3]});
  }

  // The vertex array bound is put back: whoever bound it may draw with it next.
  GLint bound = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
  // The names are made once; a later upload refills the same buffers, so the vertex array keeps
  // its name.
  if (gpu.vertexArray == 0) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  // This also binds the index buffer, so it must come before the index data is sent below.
  PointAtVertices(gpu);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(static_cast<GLuint>(bound));
  gpu.indexCount = static_cast<int>(mesh.indices.size());
  gpu.vertexCount = mesh.VertexCount();
  gpu.clockwiseOnScreen = WoundAboutNormals(mesh);
  gpu.radius = 0.0f;
  // Starts at the largest float so that the first vertex replaces it; a mesh without vertices gets
  // 0.
  gpu.innerRadius = mesh.positions.empty() ? 0.0f : std::numeric_limits<float>::max();
  for (const Vec3& p : mesh.positions) {
    gpu.radius = std::max(gpu.radius, p.Length());
    gpu.innerRadius = std::min(gpu.innerRadius, p.Length());
  }
  double edges = 0.0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.positions[mesh.indices[i]];
    const Vec3 b = mesh.positions[mesh.indices[i + 1]];
    const Vec3 c = mesh.positions[mesh.indices[i + 2]];
    edges += (b - a).Length() + (c - b).Length() + (a - c).Length();
  }
  // A triangle has three edges and three indices, so the index count is also the edge count: two
  // triangles give 6 lengths over 6 indices, a shared edge counting twice.
  gpu.edge = mesh.indices.empty()
                 ? 0.0f
                 : static_cast<float>(edges / static_cast<double>(mesh.indices.size()));
}

void GpuMeshCache::PointAtVertices(const GpuMesh& gpu) {
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);
  const int sizes[] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint attribute = 0; attribute < 4; ++attribute) {
    glEnableVertexAttribArray(attribute);
    // Offsets run 0, 3, 6 and 8 floats, or 0, 12, 24 and 32 bytes in a stride of 48. The call
    // records the buffer bound to GL_ARRAY_BUFFER, hence the bind above.
    glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[attribute]);
  }
  // The index buffer binding belongs to the bound vertex array, so it stays with it for later
  // draws.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
}

bool GpuMeshCache::WoundAboutNormals(const Mesh& mesh) {
  Vec3 centre;
  for (const Vec3& p : mesh.positions) centre += p;
  if (!mesh.positions.empty()) centre = centre / static_cast<float>(mesh.positions.size());
  const bool hasNormals = mesh.normals.size() == mesh.positions.size();
  // A sample of faces is enough to tell a mesh's convention.
  constexpr size_t kSampledFaces = 512;
  const size_t faces = mesh.TriangleCount();
  // 2000 faces give a step of 3 and 667 samples; below 512 the division gives 0, and the loop
  // needs at least 1 to advance.
  const size_t step = std::max<size_t>(1, faces / kSampledFaces);
  int votes = 0;
  for (size_t face = 0; face < faces; face += step) {
    const uint32_t a = mesh.indices[face * 3];
    const uint32_t b = mesh.indices[face * 3 + 1];
    const uint32_t c = mesh.indices[face * 3 + 2];
    if (a >= mesh.VertexCount() || b >= mesh.VertexCount() || c >= mesh.VertexCount()) continue;
    const Vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
    // Points to the side from which a, b, c run anticlockwise. Only the sign of its dot product
    // with outward counts, so neither needs normalizing, and a face without area casts no vote.
    const Vec3 faceNormal = Cross(pb - pa, pc - pa);
    const Vec3 outward = hasNormals ? mesh.normals[a] + mesh.normals[b] + mesh.normals[c]
                                    : (pa + pb + pc) / 3.0f - centre;
    const float agreement = Dot(faceNormal, outward);
    if (agreement > 0.0f) ++votes;
    if (agreement < 0.0f) --votes;
  }
  // A tie, or a mesh without faces, counts as anticlockwise, matching the default of
  // clockwiseOnScreen.
  return votes >= 0;
}

}  // namespace solar
