#include "mesh_baker/shape_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "mesh_baker/seeded_random.h"

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace solar {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// cos and sin of the angle of column j of n; the last column reuses the first's values so that
// the seam's two columns are bit for bit the same.
std::pair<float, float> ColumnAngle(int j, int n) {
  const int wrapped = j == n ? 0 : j;
  const float angle = kTwoPi * static_cast<float>(wrapped) / static_cast<float>(n);
  return {std::cos(angle), std::sin(angle)};
}

void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// --- Asteroids -------------------------------------------------------------------------------

struct Crater {
  Vec3 centre;  // unit direction
  float radius;
  float depth;
};

// What makes one rock unlike the others; drawn from its own seed so the family is stable.
struct RockShape {
  Vec3 axes;
  Vec3 noiseOffset;
  float amplitude;
  float frequency;
  std::vector<Crater> craters;
};

Vec3 RandomDirection(SeededRandom& random) {
  for (;;) {
    const Vec3 v(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1));
    const float length = v.Length();
    if (length > 0.1f && length <= 1.0f) return v / length;
  }
}

RockShape ShapeOf(int number) {
  SeededRandom random(0xA57E801Dull * static_cast<uint64_t>(number) + 17u);
  RockShape shape;
  shape.axes = {1.0f, random.Range(0.6f, 0.9f), random.Range(0.5f, 0.8f)};
  shape.noiseOffset = {random.Range(0, 64), random.Range(0, 64), random.Range(0, 64)};
  shape.amplitude = random.Range(0.15f, 0.25f);
  shape.frequency = random.Range(1.2f, 2.0f);
  const int craters = 3 + static_cast<int>(random.Next() % 3);
  for (int i = 0; i < craters; ++i) {
    const Vec3 centre = RandomDirection(random);
    const float radius = random.Range(0.25f, 0.55f);
    const float depth = random.Range(0.04f, 0.1f);
    shape.craters.push_back({centre, radius, depth});
  }
  return shape;
}

// A bowl with a low rim just outside it.
float CraterOffset(const Crater& crater, Vec3 direction) {
  const float d = (direction - crater.centre).Length() / crater.radius;
  if (d < 1.0f) return -crater.depth * (1.0f - d * d);
  if (d < 1.4f)
    return crater.depth * 0.3f * std::sin((d - 1.0f) / 0.4f * std::numbers::pi_v<float>);
  return 0.0f;
}

Vec3 RockSurface(const RockShape& shape, Vec3 direction) {
  const Vec3 p = direction * shape.frequency + shape.noiseOffset;
  float radius = 1.0f + shape.amplitude * stb_perlin_fbm_noise3(p.x, p.y, p.z, 2.0f, 0.5f, 4);
  for (const Crater& crater : shape.craters) radius += CraterOffset(crater, direction);
  return Scale(shape.axes, direction * radius);
}

// The icosahedron, every face wound outwards.
Mesh Icosahedron() {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  Mesh mesh;
  for (Vec3 v : {Vec3(-1, t, 0), Vec3(1, t, 0), Vec3(-1, -t, 0), Vec3(1, -t, 0), Vec3(0, -1, t),
                 Vec3(0, 1, t), Vec3(0, -1, -t), Vec3(0, 1, -t), Vec3(t, 0, -1), Vec3(t, 0, 1),
                 Vec3(-t, 0, -1), Vec3(-t, 0, 1)}) {
    mesh.positions.push_back(Normalize(v));
  }
  const std::array<std::array<uint32_t, 3>, 20> faces = {
      {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
       {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
       {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}}};
  for (auto [a, b, c] : faces) {
    const Vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
    if (Dot(Cross(pb - pa, pc - pa), pa + pb + pc) < 0.0f) std::swap(b, c);
    AddTriangle(mesh, a, b, c);
  }
  return mesh;
}

// Splits every triangle in four; new vertices are edge midpoints pushed out to the unit sphere.
void Subdivide(Mesh& mesh) {
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
  auto midpoint = [&](uint32_t a, uint32_t b) {
    const auto key = std::minmax(a, b);
    auto [found, inserted] =
        midpoints.try_emplace(key, static_cast<uint32_t>(mesh.positions.size()));
    if (inserted) mesh.positions.push_back(Normalize(mesh.positions[a] + mesh.positions[b]));
    return found->second;
  };
  std::vector<uint32_t> indices;
  indices.reserve(mesh.indices.size() * 4);
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    indices.insert(indices.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
  }
  mesh.indices = std::move(indices);
}

// Longitude and latitude of a direction, mapped the same way as the sphere's.
Vec2 SphericalUv(Vec3 direction) {
  float u = std::atan2(direction.z, direction.x) / kTwoPi;
  if (u < 0.0f) u += 1.0f;
  const float v =
      std::asin(std::clamp(direction.y, -1.0f, 1.0f)) / std::numbers::pi_v<float> + 0.5f;
  return {u, v};
}

// A triangle whose corners straddle u = 0/1 would smear the whole texture across it; its
// corners on the low side get copies shifted by one, with the same position and normal.
void SplitTextureSeam(Mesh& mesh) {
  std::map<uint32_t, uint32_t> shifted;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    float low = 1.0f, high = 0.0f;
    for (size_t k = 0; k < 3; ++k) {
      low = std::min(low, mesh.uvs[mesh.indices[i + k]].x);
      high = std::max(high, mesh.uvs[mesh.indices[i + k]].x);
    }
    if (high - low <= 0.5f) continue;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t v = mesh.indices[i + k];
      if (mesh.uvs[v].x >= 0.5f) continue;
      auto [found, inserted] = shifted.try_emplace(v, static_cast<uint32_t>(mesh.positions.size()));
      if (inserted) {
        mesh.positions.push_back(mesh.positions[v]);
        mesh.normals.push_back(mesh.normals[v]);
        mesh.uvs.push_back(mesh.uvs[v] + Vec2(1.0f, 0.0f));
      }
      mesh.indices[i + k] = found->second;
    }
  }
}

// Centres the rock on its bounding box and scales its longest side to 1.
void FitToUnitSize(Mesh& mesh) {
  Vec3 low = mesh.positions.front(), high = low;
  for (const Vec3& p : mesh.positions) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const Vec3 centre = (low + high) * 0.5f;
  const float longest = (high - low).MaxComponent();
  for (Vec3& p : mesh.positions) p = (p - centre) / longest;
}

}  // namespace

Mesh ShapeBuilder::UvSphere(int segments, int rings) {
  Mesh mesh("Sphere");
  const float kRadius = 0.5f;
  for (int i = 0; i <= rings; ++i) {
    const float latitude =
        std::numbers::pi_v<float> * (static_cast<float>(i) / static_cast<float>(rings) - 0.5f);
    // The poles are exact, so every vertex of a pole row is the same point.
    const float y = i == 0 ? -1.0f : (i == rings ? 1.0f : std::sin(latitude));
    const float across = i == 0 || i == rings ? 0.0f : std::cos(latitude);
    for (int j = 0; j <= segments; ++j) {
      const auto [c, s] = ColumnAngle(j, segments);
      const Vec3 normal(across * c, y, across * s);
      mesh.positions.push_back(normal * kRadius);
      mesh.normals.push_back(normal);
      // A pole vertex serves one triangle only; the middle of that triangle's span of u
      // keeps the texture from twisting there.
      const bool pole = (i == 0 || i == rings) && j < segments;
      const float u = (static_cast<float>(j) + (pole ? 0.5f : 0.0f)) / static_cast<float>(segments);
      mesh.uvs.push_back({u, static_cast<float>(i) / static_cast<float>(rings)});
    }
  }
  const auto at = [segments](int i, int j) {
    return static_cast<uint32_t>(i * (segments + 1) + j);
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      // At a pole the quad closes to one triangle, through the pole vertex of column j.
      if (i + 1 == rings) {
        AddTriangle(mesh, a, d, b);
        continue;
      }
      AddTriangle(mesh, a, d, c);
      if (i > 0) AddTriangle(mesh, a, c, b);
    }
  }
  return mesh;
}

Mesh ShapeBuilder::Ring(int around, int across) {
  Mesh mesh("Ring");
  const float kInner = 0.125f, kOuter = 0.5f;
  for (int k = 0; k <= across; ++k) {
    const float u = static_cast<float>(k) / static_cast<float>(across);
    const float radius = kInner + (kOuter - kInner) * u;
    for (int j = 0; j <= around; ++j) {
      const auto [c, s] = ColumnAngle(j, around);
      mesh.positions.push_back({radius * c, 0.0f, radius * s});
      mesh.normals.push_back(Vec3::Up());
      mesh.uvs.push_back({u, static_cast<float>(j) / static_cast<float>(around)});
    }
  }
  const auto at = [around](int k, int j) { return static_cast<uint32_t>(k * (around + 1) + j); };
  for (int k = 0; k < across; ++k) {
    for (int j = 0; j < around; ++j) {
      const uint32_t a = at(k, j), b = at(k, j + 1), c = at(k + 1, j + 1), d = at(k + 1, j);
      AddTriangle(mesh, a, b, c);
      AddTriangle(mesh, a, c, d);
    }
  }
  return mesh;
}

Mesh ShapeBuilder::Asteroid(int number, int subdivisions) {
  Mesh mesh = Icosahedron();
  for (int i = 0; i < subdivisions; ++i) Subdivide(mesh);
  mesh.SetName("Asteroid" + std::to_string(number));

  const RockShape shape = ShapeOf(number);
  for (const Vec3& direction : mesh.positions) mesh.uvs.push_back(SphericalUv(direction));
  for (Vec3& p : mesh.positions) p = RockSurface(shape, p);
  FitToUnitSize(mesh);
  mesh.RecalculateNormals();
  SplitTextureSeam(mesh);
  return mesh;
}

}  // namespace solar
