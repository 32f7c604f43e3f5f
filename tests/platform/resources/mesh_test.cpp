#include "platform/resources/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace solar {
namespace {

// A unit square in the xy plane facing +z (counter-clockwise seen from +z), with the texture
// coordinates of its corners given per case.
Mesh Square(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  Mesh mesh("Square");
  mesh.positions = {
      {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
  mesh.uvs = {a, b, c, d};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

struct TangentCase {
  const char* name;
  Vec2 uv[4];
  Vec3 tangent;
  float handedness;
};

// Test names and failure messages show the row by its name.
void PrintTo(const TangentCase& row, std::ostream* os) {
  *os << row.name;
}

class MeshTangentTest : public ::testing::TestWithParam<TangentCase> {};

TEST_P(MeshTangentTest, TangentFollowsUAndBitangentFollowsV) {
  const TangentCase& c = GetParam();
  Mesh mesh = Square(c.uv[0], c.uv[1], c.uv[2], c.uv[3]);
  mesh.RecalculateNormals();
  mesh.RecalculateTangents();
  ASSERT_EQ(mesh.tangents.size(), 4u);
  for (size_t v = 0; v < 4; ++v) {
    SCOPED_TRACE("vertex " + std::to_string(v));
    const auto& t = mesh.tangents[v];
    EXPECT_NEAR(t[0], c.tangent.x, 1e-5f);
    EXPECT_NEAR(t[1], c.tangent.y, 1e-5f);
    EXPECT_NEAR(t[2], c.tangent.z, 1e-5f);
    EXPECT_EQ(t[3], c.handedness);
    // The bitangent the shader rebuilds, w * cross(n, t), must point where v grows.
    const Vec3 bitangent = Cross(mesh.normals[v], Vec3(t[0], t[1], t[2])) * t[3];
    const Vec2 dv = c.uv[3] - c.uv[0];  // corner 3 is straight above corner 0
    const Vec2 du = c.uv[1] - c.uv[0];  // corner 1 is straight right of corner 0
    const Vec3 vGrows = Vec3(du.y, dv.y, 0.0f);
    EXPECT_GT(Dot(bitangent, vGrows), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, MeshTangentTest,
    ::testing::Values(
        TangentCase{"Plain", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 0, 0}, 1.0f},
        // The picture flipped left to right: u runs along -x, so the frame is mirrored.
        TangentCase{"MirroredU", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {-1, 0, 0}, -1.0f},
        // The picture turned a quarter: u runs down the square, v to the right; not mirrored.
        TangentCase{"QuarterTurn", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, {0, -1, 0}, 1.0f},
        // Stretched: scale does not change the direction.
        TangentCase{"Stretched", {{0, 0}, {4, 0}, {4, 0.5f}, {0, 0.5f}}, {1, 0, 0}, 1.0f}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MeshTangentTest, TangentIsPerpendicularToABentNormal) {
  Mesh mesh = Square({0, 0}, {1, 0}, {1, 1}, {0, 1});
  mesh.normals.assign(4, Normalize(Vec3(1.0f, 0.0f, 1.0f)));
  mesh.RecalculateTangents();
  ASSERT_EQ(mesh.tangents.size(), 4u);
  const Vec3 t(mesh.tangents[0][0], mesh.tangents[0][1], mesh.tangents[0][2]);
  EXPECT_NEAR(Dot(t, mesh.normals[0]), 0.0f, 1e-5f);
  EXPECT_NEAR(t.Length(), 1.0f, 1e-5f);
  EXPECT_GT(t.x, 0.0f);
}

TEST(MeshTangentTest, UnmappedTriangleStillGivesAUnitPerpendicularTangent) {
  // Every corner at the same texture coordinate: nothing says where u runs.
  Mesh mesh = Square({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
  mesh.RecalculateNormals();
  mesh.RecalculateTangents();
  ASSERT_EQ(mesh.tangents.size(), 4u);
  for (const auto& t : mesh.tangents) {
    const Vec3 tangent(t[0], t[1], t[2]);
    EXPECT_NEAR(tangent.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(tangent, Vec3::Forward()), 0.0f, 1e-5f);
  }
}

TEST(MeshTangentTest, NoTangentsWithoutTextureCoordinates) {
  Mesh mesh = Square({0, 0}, {1, 0}, {1, 1}, {0, 1});
  mesh.RecalculateNormals();
  mesh.tangents.assign(4, {1, 0, 0, 1});
  mesh.uvs.clear();
  mesh.RecalculateTangents();
  EXPECT_TRUE(mesh.tangents.empty());
}

TEST(MeshNormalTest, SmoothNormalsFaceOutAndAreWeightedByArea) {
  // Two triangles meeting at vertex 0 on a fold: a large one facing +z, a small one facing +x.
  Mesh mesh("Fold");
  mesh.positions = {{0, 0, 0}, {-2, 0, 0}, {0, -2, 0}, {0, 0, 1}, {0, 0.5f, 0}};
  mesh.indices = {0, 1, 2, 0, 3, 4};
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals.size(), 5u);
  EXPECT_NEAR(mesh.normals[1].z, 1.0f, 1e-6f);
  EXPECT_NEAR(mesh.normals[3].x, -1.0f, 1e-6f);
  // Shared: areas 2 (+z) and 0.25 (-x) give a normal mostly along +z.
  const Vec3 shared = mesh.normals[0];
  EXPECT_NEAR(shared.Length(), 1.0f, 1e-6f);
  EXPECT_GT(shared.z, 0.0f);
  EXPECT_LT(shared.x, 0.0f);
  EXPECT_NEAR(shared.x / shared.z, -0.25f / 2.0f, 1e-5f);
}

TEST(MeshNormalTest, TinyMeshKeepsItsNormals) {
  // Edges of a micrometre: the sums are far below Normalize's cut-off but still have a direction.
  Mesh mesh("Tiny");
  mesh.positions = {{0, 0, 0}, {1e-6f, 0, 0}, {0, 1e-6f, 0}};
  mesh.indices = {0, 1, 2};
  mesh.RecalculateNormals();
  EXPECT_NEAR(mesh.normals[0].z, 1.0f, 1e-5f);
}

}  // namespace
TEST(MeshRadiusTest, IsTheFarthestVertexAndFollowsReplacedPositions) {
  Mesh mesh("Shape");
  EXPECT_EQ(mesh.Radius(), 0.0f);
  mesh.positions = {{1, 0, 0}, {0, -3, 4}, {0.5f, 0.5f, 0}};
  EXPECT_FLOAT_EQ(mesh.Radius(), 5.0f);
  mesh.positions.push_back({0, 0, 6});
  EXPECT_FLOAT_EQ(mesh.Radius(), 6.0f);
  mesh.positions = {{2, 0, 0}};
  EXPECT_FLOAT_EQ(mesh.Radius(), 2.0f);
}

}  // namespace solar
