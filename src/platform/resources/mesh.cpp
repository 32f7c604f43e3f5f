#include "platform/resources/mesh.h"

#include <algorithm>

#include <cmath>

namespace solar {
namespace {

// Unlike Normalize, keeps the direction of very short sums: a small mesh has short edges.
Vec3 Unit(Vec3 v) {
  const float length = v.Length();
  return length > 0.0f ? v / length : Vec3::Zero();
}

// Any unit vector perpendicular to n, for vertices whose texture mapping gives no direction.
Vec3 AnyPerpendicular(Vec3 n) {
  const Vec3 axis = std::fabs(n.x) < 0.9f ? Vec3::Right() : Vec3::Up();
  return Unit(Cross(axis, n));
}

}  // namespace

float Mesh::Radius() const {
  if (radiusOf_ != positions.data() || radiusCount_ != positions.size()) {
    radiusOf_ = positions.data();
    radiusCount_ = positions.size();
    radius_ = 0.0f;
    for (const Vec3& p : positions) radius_ = std::max(radius_, p.Length());
  }
  return radius_;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sums(positions.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Unnormalised: its length is twice the area, which weights the sum.
    const Vec3 face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  normals.resize(positions.size());
  for (size_t v = 0; v < positions.size(); ++v) normals[v] = Unit(sums[v]);
}

void Mesh::RecalculateTangents() {
  if (normals.size() != positions.size() || uvs.size() != positions.size()) {
    tangents.clear();
    return;
  }
  std::vector<Vec3> uDirections(positions.size());
  std::vector<Vec3> vDirections(positions.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    const Vec3 e1 = positions[b] - positions[a];
    const Vec3 e2 = positions[c] - positions[a];
    const Vec2 d1 = uvs[b] - uvs[a];
    const Vec2 d2 = uvs[c] - uvs[a];
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (std::fabs(det) < 1e-12f) continue;  // no texture area: says nothing about directions
    const float r = 1.0f / det;
    const Vec3 uDir = (e1 * d2.y - e2 * d1.y) * r;
    const Vec3 vDir = (e2 * d1.x - e1 * d2.x) * r;
    for (uint32_t v : {a, b, c}) {
      uDirections[v] += uDir;
      vDirections[v] += vDir;
    }
  }
  tangents.resize(positions.size());
  for (size_t v = 0; v < positions.size(); ++v) {
    const Vec3 n = normals[v];
    Vec3 t = Unit(uDirections[v] - n * Dot(n, uDirections[v]));
    if (t.SqrLength() == 0.0f) t = AnyPerpendicular(n);
    const float w = Dot(Cross(n, t), vDirections[v]) < 0.0f ? -1.0f : 1.0f;
    tangents[v] = {t.x, t.y, t.z, w};
  }
}

}  // namespace solar
