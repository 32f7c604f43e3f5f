#include "bodies/plain_rock.h"

#include <array>
#include <cmath>

namespace solar {
namespace {

Mesh BuildRock() {
  // An icosahedron with its corners pushed in and out by fixed amounts, so every rock of this
  // kind is the same stone.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::array<Vec3, 12> corners = {Vec3(-1, t, 0), Vec3(1, t, 0), Vec3(-1, -t, 0), Vec3(1, -t, 0),
                                  Vec3(0, -1, t), Vec3(0, 1, t), Vec3(0, -1, -t), Vec3(0, 1, -t),
                                  Vec3(t, 0, -1), Vec3(t, 0, 1), Vec3(-t, 0, -1), Vec3(-t, 0, 1)};
  constexpr std::array<float, 12> kLumps = {0.92f, 1.05f, 0.98f, 0.88f, 1.08f, 0.95f,
                                            1.02f, 0.9f,  1.06f, 0.97f, 0.93f, 1.04f};
  for (size_t i = 0; i < corners.size(); ++i)
    corners[i] = corners[i].Normalized() * (0.5f * kLumps[i]);
  constexpr std::array<std::array<uint32_t, 3>, 20> kFaces = {{
      {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1},
  }};
  Mesh rock(PlainRock::kName);
  // Corners are not shared between faces, so each face is lit flat, as a chipped stone is.
  for (const auto& face : kFaces) {
    for (size_t k = 0; k < 3; ++k) {
      const Vec3 p = corners[face[k]];
      rock.indices.push_back(static_cast<uint32_t>(rock.positions.size()));
      rock.positions.push_back(p);
      const Vec3 n = p.Normalized();
      rock.uvs.push_back(Vec2(0.5f + std::atan2(n.z, n.x) / 6.2831853f, 0.5f + n.y * 0.5f));
    }
  }
  rock.RecalculateNormals();
  rock.RecalculateTangents();
  return rock;
}

}  // namespace

const Mesh& PlainRock::Shape() {
  static const Mesh rock = BuildRock();
  return rock;
}

}  // namespace solar
