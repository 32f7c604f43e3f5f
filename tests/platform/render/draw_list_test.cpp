/*
 * Checks how a scene becomes a list of draws: opaque renderers grouped into instanced batches,
 * transparent ones kept apart and sorted, cameras ordered, emissive bodies gathered as lights, and
 * bodies out of view left out. Where a scene is needed, a test fills a DrawListScene, then either
 * calls Build and compares the list's outputs, or renders through NullBackend and reads the list
 * and counts of its last frame. Build has to run again to pick up a scene change, while
 * SortTransparent reorders a list already built. Table-driven suites cover batching, material
 * hashing and view skipping, with the expected results held in their rows.
 */
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null/null_backend.h"
#include "platform/render/render_texture.h"
#include "platform/resources/resource_store.h"
#include "platform/resources/texture.h"
#include "support/triangle_mesh.h"

namespace solar {
namespace {

using testing::TriangleMesh;

Material Lit(Color color = Color::White()) {
  Material material("Lit");
  material.color = color;
  return material;
}

// The shader string is what sends a renderer to the transparent list; colour and alpha are left at
// their defaults.
Material Transparent() {
  Material material("Glass");
  material.shader = "transparent";
  return material;
}

// Member order matters here: members die in reverse, so the runtime and its scene go first, then
// the store, and the meshes and textures last. Materials in the scene hold plain pointers to the
// textures, which therefore must not die before it.
class DrawListScene {
 public:
  // A null mesh still gets a MeshHolder, and a null material leaves the renderer's material list
  // empty, so both gaps can be tested. The position is local, hence relative to the parent if one
  // is given.
  SceneObject& Add(const std::shared_ptr<Mesh>& mesh, const Material* material, Vec3 position = {},
                   SceneObject* parent = nullptr) {
    SceneObject& object = GetScene().CreateObject("Body", parent);
    object.GetTransform().SetLocalPosition(position);
    object.AddComponent<MeshHolder>().mesh = mesh;
    auto& renderer = object.AddComponent<MeshRenderer>();
    // Every renderer owns a copy, as bodies do, so batching cannot lean on shared pointers.
    if (material != nullptr) renderer.materials.push_back(std::make_shared<Material>(*material));
    return object;
  }
  Scene& GetScene() { return runtime_.GetScene(); }

  // The numbers are triangle counts; the back end test below multiplies them out, so changing them
  // changes its totals.
  std::shared_ptr<Mesh> rock = TriangleMesh("Rock", 10);
  std::shared_ptr<Mesh> ball = TriangleMesh("Ball", 20);
  Texture red{"Red", Image{}};
  Texture blue{"Blue", Image{}};

 private:
  ResourceStore resources_{std::filesystem::path()};
  Runtime runtime_{resources_};
};

// One row fills an empty scene through build and states what the list must then hold: opaque
// batches, matrices summed over those batches, and transparent draws, which add nothing to the
// other two.
struct BatchCase {
  std::string name;
  std::function<void(DrawListScene&)> build;
  size_t batches;
  size_t instances;
  size_t transparent;
};

class DrawListBatchTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(DrawListBatchTest, GroupsRenderersThatDrawAlike) {
  DrawListScene scene;
  GetParam().build(scene);
  DrawList list;
  list.Build(scene.GetScene());
  EXPECT_EQ(list.OpaqueBatches().size(), GetParam().batches);
  EXPECT_EQ(list.InstanceMatrices().size(), GetParam().instances);
  EXPECT_EQ(list.TransparentDraws().size(), GetParam().transparent);
  // The matrix array and the batches' own counts are compared separately, so a matrix that no
  // batch counts, or a batch that counts too many, shows up here.
  size_t counted = 0;
  for (const DrawList::Batch& batch : list.OpaqueBatches()) counted += batch.instanceCount;
  EXPECT_EQ(counted, GetParam().instances);
}

const BatchCase kBatchCases[] = {
    {"EqualCopiesOnOneMeshMakeOneBatch",
     [](DrawListScene& s) {
       // The 500 renderers get 500 separate copies of m, so one batch is possible only if
       // materials are compared by content.
       const Material m = Lit();
       for (int i = 0; i < 500; ++i) s.Add(s.rock, &m, {float(i), 0, 0});
     },
     1, 500, 0},
    {"ColourSplits",
     [](DrawListScene& s) {
       const Material a = Lit(Color(1, 0, 0)), b = Lit(Color(0, 1, 0));
       // Odd steps take a and even ones b, so the colours alternate. Two batches of five come out
       // only if equal renderers are gathered when they are not neighbours; joining runs alone
       // would give ten.
       for (int i = 0; i < 10; ++i) s.Add(s.rock, i % 2 ? &a : &b);
     },
     2, 10, 0},
    {"MeshSplits",
     [](DrawListScene& s) {
       const Material m = Lit();
       // The ball stands between the two rocks, so the rocks have to be matched across it: one
       // batch of two and one of one.
       s.Add(s.rock, &m);
       s.Add(s.ball, &m);
       s.Add(s.rock, &m);
     },
     2, 3, 0},
    {"FloatSettingSplits",
     [](DrawListScene& s) {
       Material a = Lit(), b = Lit();
       a.SetFloat("_NormalStrength", 0.0f);
       b.SetFloat("_NormalStrength", 1.0f);
       s.Add(s.rock, &a);
       s.Add(s.rock, &b);
     },
     2, 2, 0},
    {"FloatKeySplitsEvenWithEqualValues",
     [](DrawListScene& s) {
       // Both materials hold a single 0.5, under different keys. Comparing or hashing values
       // without their keys would merge them.
       Material a = Lit(), b = Lit();
       a.SetFloat("_Ambient", 0.5f);
       b.SetFloat("_Specular", 0.5f);
       s.Add(s.rock, &a);
       s.Add(s.rock, &b);
     },
     2, 2, 0},
    {"TextureSplits",
     [](DrawListScene& s) {
       // Both textures hold an empty Image, so pixels cannot tell them apart. The last two rocks
       // share blue and make one batch; the first makes the other.
       Material a = Lit(), b = Lit();
       a.SetTexture("_MainTex", &s.red);
       b.SetTexture("_MainTex", &s.blue);
       s.Add(s.rock, &a);
       s.Add(s.rock, &b);
       s.Add(s.rock, &b);
     },
     2, 3, 0},
    {"TransparentDrawsAreNotBatched",
     [](DrawListScene& s) {
       const Material glass = Transparent();
       for (int i = 0; i < 3; ++i) s.Add(s.rock, &glass);
     },
     0, 0, 3},
    {"InactiveDisabledAndMeshlessAreSkipped",
     [](DrawListScene& s) {
       // Seven renderers go in and only the last is drawn. The others fall to, in turn, an
       // inactive object, an inactive parent, that parent's child, a disabled renderer, a null
       // mesh and a mesh without geometry.
       const Material m = Lit();
       s.Add(s.rock, &m).SetActive(false);
       SceneObject& parent = s.Add(s.rock, &m);
       // The child itself stays active; it must vanish because its parent is switched off, so the
       // whole chain of parents counts.
       s.Add(s.rock, &m, {}, &parent);
       parent.SetActive(false);
       s.Add(s.rock, &m).GetComponent<MeshRenderer>()->enabled = false;
       s.Add(nullptr, &m);
       s.Add(std::make_shared<Mesh>("Empty"), &m);
       s.Add(s.rock, &m);
     },
     1, 1, 0},
    {"MissingMaterialsShareTheFallback",
     [](DrawListScene& s) {
       s.Add(s.rock, nullptr);
       s.Add(s.rock, nullptr);
     },
     1, 2, 0},
};

// The row name becomes part of the test's name, so it has to be unique within the table and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DrawListBatchTest, ::testing::ValuesIn(kBatchCases),
                         [](const auto& row) { return row.param.name; });

TEST(DrawListTest, InstancesOfABatchAreItsRenderersPlaces) {
  DrawListScene scene;
  const Material grey = Lit(), red = Lit(Color(1, 0, 0));
  for (int i = 0; i < 6; ++i) scene.Add(scene.rock, i < 3 ? &grey : &red, {float(i), 2, 3});
  // A grey rock added after the red ones must still join the first batch, which is why x = 100 is
  // expected beside 0, 1 and 2.
  scene.Add(scene.rock, &grey, {100, 0, 0});
  DrawList list;
  list.Build(scene.GetScene());
  ASSERT_EQ(list.OpaqueBatches().size(), 2u);
  std::vector<std::vector<float>> xs;
  for (const DrawList::Batch& batch : list.OpaqueBatches()) {
    xs.emplace_back();
    for (uint32_t i = 0; i < batch.instanceCount; ++i) {
      // A batch is a range in the one shared matrix array, starting at firstInstance. Element 12
      // is the x of the translation, as 14 is the z, so the x given to Add identifies the
      // renderer.
      xs.back().push_back(list.InstanceMatrices()[batch.firstInstance + i].m[12]);
    }
  }
  // Indexing by 0 and 1 relies on batches coming in the order their first renderer was added, and
  // on instances keeping that order within a batch.
  EXPECT_EQ(xs[0], (std::vector<float>{0, 1, 2, 100}));
  EXPECT_EQ(xs[1], (std::vector<float>{3, 4, 5}));
  EXPECT_EQ(list.OpaqueBatches()[1].material->color, Color(1, 0, 0));
}

TEST(DrawListTest, MissingMaterialDrawsPlainGreyLit) {
  const Material& fallback = Material::Plain();
  EXPECT_EQ(fallback.shader, "lit");
  EXPECT_EQ(fallback.color, Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_TRUE(fallback.Textures().empty());
}

TEST(DrawListTest, RebuildSeesAMaterialChangedSinceTheLastFrame) {
  DrawListScene scene;
  const Material grey = Lit();
  SceneObject& first = scene.Add(scene.rock, &grey);
  scene.Add(scene.rock, &grey);
  DrawList list;
  list.Build(scene.GetScene());
  ASSERT_EQ(list.OpaqueBatches().size(), 1u);
  // Add gave this renderer its own material, so the edit leaves the second renderer grey and the
  // pair must split.
  first.GetComponent<MeshRenderer>()->GetMaterial()->color = Color(0, 0, 1);
  list.Build(scene.GetScene());
  EXPECT_EQ(list.OpaqueBatches().size(), 2u);
  // Two matrices rather than four: a second Build on the same list replaces the old contents
  // instead of adding to them.
  EXPECT_EQ(list.InstanceMatrices().size(), 2u);
}

TEST(DrawListTest, TransparentDrawsGoBackToFrontFromTheViewer) {
  DrawListScene scene;
  const Material glass = Transparent();
  for (float z : {5.0f, 50.0f, -20.0f, 10.0f}) scene.Add(scene.rock, &glass, {0, 0, z});
  DrawList list;
  list.Build(scene.GetScene());
  // Reads back the z of each draw's translation in list order, which is enough to tell the four
  // panes apart.
  auto order = [&list] {
    std::vector<float> zs;
    for (const auto& draw : list.TransparentDraws()) zs.push_back(draw.model.m[14]);
    return zs;
  };
  // Distance counts, not signed depth: from the origin the panes lie 50, 20, 10 and 5 away, so the
  // one at -20 comes second.
  list.SortTransparent({0, 0, 0});
  EXPECT_EQ(order(), (std::vector<float>{50, -20, 10, 5}));
  // The same list is sorted again without a rebuild. From z = 60 the distances are 80 for -20, 55
  // for 5, 50 for 10 and 10 for 50.
  list.SortTransparent({0, 0, 60});
  EXPECT_EQ(order(), (std::vector<float>{-20, 5, 10, 50}));
}

TEST(DrawListTest, CamerasWithATargetComeFirstThenByDepth) {
  DrawListScene scene;
  RenderTexture preview("Preview");
  // Returns a pointer that the test compares after adding more cameras, so components must stay
  // where they are as the scene grows.
  auto addCamera = [&scene](const std::string& name, float depth, RenderTexture* target) {
    SceneObject& object = scene.GetScene().CreateObject(name);
    auto& camera = object.AddComponent<Camera>();
    camera.depth = depth;
    camera.targetTexture = target;
    return &camera;
  };
  Camera* main = addCamera("Main", 0, nullptr);
  Camera* overlay = addCamera("Overlay", 5, nullptr);
  Camera* back = addCamera("Back", -1, nullptr);
  Camera* previewA = addCamera("PreviewA", 9, &preview);
  Camera* previewB = addCamera("PreviewB", 2, &preview);
  addCamera("Off", 0, nullptr)->enabled = false;
  addCamera("Hidden", 0, nullptr)->GetSceneObject().SetActive(false);
  DrawList list;
  list.Build(scene.GetScene());
  // The two with a target lead despite their higher depths, 2 before 9; then -1, 0 and 5 follow.
  // The disabled camera and the one on an inactive object are absent.
  EXPECT_EQ(list.Cameras(), (std::vector<Camera*>{previewB, previewA, back, main, overlay}));
}

TEST(DrawListTest, EmissiveRenderersAreLights) {
  DrawListScene scene;
  Material star("Star");
  star.shader = "emissive";
  star.color = Color(1.0f, 0.5f, 0.25f);
  star.SetFloat("_Emission", 2.0f);
  star.SetFloat("_LightRange", 300.0f);
  SceneObject& sun = scene.Add(scene.ball, &star, {1, 2, 3});
  sun.GetTransform().SetLocalScale({10, 10, 10});
  // A copy with half the emission and no range. A range of zero must neither drop the light nor be
  // replaced by a default.
  Material dim = star;
  dim.SetFloat("_Emission", 1.0f);
  dim.SetFloat("_LightRange", 0.0f);
  scene.Add(scene.ball, &dim, {-5, 0, 0});
  const Material planet = Lit();
  scene.Add(scene.ball, &planet);

  DrawList list;
  list.Build(scene.GetScene());
  ASSERT_EQ(list.Lights().size(), 2u);
  // The sun was added first, so it is light 0. Its colour is scaled by the emission, (1, 0.5,
  // 0.25) times 2, with alpha still 1, and its radius is half the scale, 10 giving 5.
  const DrawList::Light& light = list.Lights()[0];
  EXPECT_EQ(light.position, Vec3(1, 2, 3));
  EXPECT_EQ(light.color, Color(2.0f, 1.0f, 0.5f, 1.0f));
  EXPECT_FLOAT_EQ(light.range, 300.0f);
  EXPECT_FLOAT_EQ(light.radius, 5.0f);
  EXPECT_FLOAT_EQ(list.Lights()[1].range, 0.0f);
  // Stars still draw as surfaces.
  EXPECT_EQ(list.OpaqueBatches().size(), 3u);
}

TEST(DrawListTest, MaterialsThatDrawAlikeHashAlike) {
  Texture texture("T", Image{});
  Material a = Lit(Color(0.2f, 0.3f, 0.4f));
  a.SetTexture("_MainTex", &texture);
  a.SetFloat("_Ambient", 0.0f);
  Material b = a;
  b.SetName("Another name");
  // 0.0 and -0.0 compare equal but differ in their bits, so a hash over raw bits would separate
  // materials that DrawsLike calls equal. The name must stay out of the hash too.
  b.SetFloat("_Ambient", -0.0f);
  ASSERT_TRUE(a.DrawsLike(b));
  EXPECT_EQ(DrawList::DrawHash(a), DrawList::DrawHash(b));
  b.shader = "unlit";
  EXPECT_NE(DrawList::DrawHash(a), DrawList::DrawHash(b));
}

// A change made after the hash was read (and kept) must show in the next hash.
struct SettingsChange {
  const char* name;
  // The texture passed in is one the material does not use yet; rows that change something else
  // ignore it.
  std::function<void(Material&, const Texture&)> change;
};

class DrawHashAfterChangeTest : public ::testing::TestWithParam<SettingsChange> {};

TEST_P(DrawHashAfterChangeTest, FollowsTheMaterial) {
  Texture first("First", Image{}), second("Second", Image{});
  Material material = Lit();
  material.SetTexture("_MainTex", &first);
  material.SetFloat("_Ambient", 0.25f);
  // The copy is taken before any hash is read or change made, so it keeps the old settings for the
  // comparisons below.
  const Material before = material;
  // Built apart but found equal: from then on the two are known equal at a glance.
  Material twin = Lit();
  // The settings go in the opposite order to material's, so equality must not depend on the order
  // of the calls.
  twin.SetFloat("_Ambient", 0.25f);
  twin.SetTexture("_MainTex", &first);
  ASSERT_TRUE(twin.DrawsLike(material));
  // Reading the hash, like the comparison above, has to come before the change; otherwise there
  // would be no earlier result that could wrongly survive it.
  const uint64_t hash = DrawList::DrawHash(material);
  GetParam().change(material, second);
  EXPECT_FALSE(material.DrawsLike(before));
  // The twin was found equal to material a moment ago. That finding must not outlive the change,
  // while its equality with the untouched copy must still hold.
  EXPECT_FALSE(twin.DrawsLike(material));
  EXPECT_TRUE(twin.DrawsLike(before));
  EXPECT_NE(DrawList::DrawHash(material), hash);
  // A copy made after the change hashes as the changed one, and the untouched copy as before.
  EXPECT_EQ(DrawList::DrawHash(Material(material)), DrawList::DrawHash(material));
  EXPECT_EQ(DrawList::DrawHash(before), hash);
}

// The rows start from _MainTex set to the first texture and _Ambient at 0.25, and must end
// somewhere different. Setting _Ambient to 0.25 again, for instance, would fail the checks that
// expect a change.
INSTANTIATE_TEST_SUITE_P(
    Changes, DrawHashAfterChangeTest,
    ::testing::Values(
        SettingsChange{"AnotherTexture",
                       [](Material& m, const Texture& other) { m.SetTexture("_MainTex", &other); }},
        SettingsChange{"TextureInANewSlot",
                       [](Material& m, const Texture& other) { m.SetTexture("_BumpMap", &other); }},
        SettingsChange{"TextureRemoved",
                       [](Material& m, const Texture&) { m.SetTexture("_MainTex", nullptr); }},
        SettingsChange{"FloatChanged",
                       [](Material& m, const Texture&) { m.SetFloat("_Ambient", 0.5f); }},
        SettingsChange{"FloatAdded",
                       [](Material& m, const Texture&) { m.SetFloat("_Emission", 2.0f); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DrawListTest, ARendererWhoseMaterialChangedLeavesItsBatch) {
  DrawListScene scene;
  const Material m = Lit();
  scene.Add(scene.rock, &m);
  SceneObject& changing = scene.Add(scene.rock, &m);
  NullBackend backend;
  backend.RenderFrame(scene.GetScene());
  ASSERT_EQ(backend.LastDrawList().OpaqueBatches().size(), 1u);
  // Changes a setting through the setter between two frames of the same back end, so a hash kept
  // from the first frame must not be used in the second.
  changing.GetComponent<MeshRenderer>()->GetMaterial()->SetFloat("_Ambient", 0.5f);
  backend.RenderFrame(scene.GetScene());
  EXPECT_EQ(backend.LastDrawList().OpaqueBatches().size(), 2u);
}

TEST(NullBackendTest, CountsDrawsAndTrianglesForEveryCamera) {
  DrawListScene scene;
  const Material m = Lit(), glass = Transparent();
  for (int i = 0; i < 100; ++i) scene.Add(scene.rock, &m);
  scene.Add(scene.ball, &glass);
  RenderTexture preview("Preview");
  scene.GetScene().CreateObject("Main").AddComponent<Camera>();
  scene.GetScene().CreateObject("Preview").AddComponent<Camera>().targetTexture = &preview;
  NullBackend backend;
  backend.RenderFrame(scene.GetScene());
  EXPECT_EQ(backend.LastFrameStats().cameras, 2u);
  // For one camera the 100 equal rocks take one draw and the glass ball another. Triangles count
  // per instance: 100 times 10 plus 20 is 1020, doubled to 2040 by the second camera.
  EXPECT_EQ(backend.LastFrameStats().drawCalls, 2u * 2u);
  EXPECT_EQ(backend.LastFrameStats().triangles, 2u * (100u * 10u + 20u));
}

// ---- What no camera can show ----

// Sets its transform at a fixed place when asked, as a body placed on read would.
class FixedPlacer : public TransformPlacer {
 public:
  explicit FixedPlacer(Vec3 at) : at_(at) {}
  void PlaceNow(Transform& transform) override { transform.SetPosition(at_); }

 private:
  Vec3 at_;
};

// A settled body is judged by its place. One still due is judged first by a sphere of radius reach
// about the anchor, and is placed only if that sphere may come into view or the body gives light.
struct ViewSkipRow {
  const char* name;
  Vec3 placed;  // where the body stands once placed
  // Whether its place is still due as the list is built; the bound about the anchor says
  // where it can be then.
  bool due;
  Vec3 anchor;
  float reach;
  bool emissive;
  bool drawn;
  bool stillDue;  // left unplaced by the draw list
};

class DrawListViewSkipTest : public ::testing::TestWithParam<ViewSkipRow> {};

// One camera at the origin looking along +z with a 60 degree view; the meshes reach 1.
TEST_P(DrawListViewSkipTest, LeavesOutWhatNoCameraCanShowWithoutPlacingIt) {
  const ViewSkipRow& row = GetParam();
  DrawListScene scene;
  // The far plane is set explicitly because the row placed at z = 1500 relies on lying beyond it.
  scene.GetScene().CreateObject("Eye").AddComponent<Camera>().farClip = 1000.0f;
  Material material = Lit();
  if (row.emissive) material.shader = "emissive";
  SceneObject& anchor = scene.GetScene().CreateObject("Anchor");
  anchor.GetTransform().SetPosition(row.anchor);
  SceneObject& body = scene.Add(scene.rock, &material);
  FixedPlacer placer(row.placed);
  Transform& transform = body.GetTransform();
  // The placer is attached before the placement is marked due, so that settling the transform,
  // here or during Build, has something to call.
  transform.PlaceOnRead(&placer);
  transform.PlacementDue();
  // A placed body keeps its bound, however wide: its place itself is what counts then.
  transform.SetBound(&anchor.GetTransform(), row.due ? row.reach : 1e4f);
  // Rows that are not due get their place now, before Build, so the list tests a known position.
  if (!row.due) transform.Settle();
  DrawList list;
  list.Build(scene.GetScene());
  EXPECT_EQ(list.InstanceMatrices().size(), row.drawn ? 1u : 0u);
  // A body skipped for being out of view is reported in LeftOut rather than dropped silently.
  EXPECT_EQ(list.LeftOut().size(), row.drawn || row.emissive ? 0u : 1u);
  // This tells a body rejected by its bound alone, still unplaced, from one that had to be placed
  // first and was then found out of view.
  EXPECT_EQ(transform.IsPlacementDue(), row.stillDue);
  // The placer is declared after the scene and so dies before it; detaching it keeps the transform
  // from holding a dead pointer.
  transform.PlaceOnRead(nullptr);
}

// Measured square to the view's upper edge, the body at 30.2 is about 1.15 outside and the one at
// 31.0 about 1.85, either side of the 1.5 slack. A bound about z = -100 with reach 10 gets no
// nearer than -90, so placing is needless; one about -5 with reach 20 gets to 15, so the body must
// be placed before it can be judged.
const ViewSkipRow kViewSkipRows[] = {
    {"placed_in_view", {0, 0, 50}, false, {}, 0, false, true, false},
    {"placed_behind", {0, 0, -50}, false, {}, 0, false, false, false},
    {"placed_beyond_the_far_plane", {0, 0, 1500}, false, {}, 0, false, false, false},
    {"placed_off_the_side", {500, 0, 50}, false, {}, 0, false, false, false},
    // At a depth of 50 the view's top is 28.87 up; the back end culls 1.5 radii past it.
    {"placed_just_past_the_top_within_the_back_ends_slack",
     {0, 30.2f, 50},
     false,
     {},
     0,
     false,
     true,
     false},
    {"placed_past_the_top_and_the_slack", {0, 31.0f, 50}, false, {}, 0, false, false, false},
    {"bound_behind", {0, 0, -95}, true, {0, 0, -100}, 10, false, false, true},
    {"bound_off_the_side", {1000, 0, 10}, true, {1000, 0, 10}, 5, false, false, true},
    {"bound_reaching_into_view_placed_out", {0, 0, -15}, true, {0, 0, -5}, 20, false, false, false},
    {"bound_reaching_into_view_placed_in", {0, 0, 10}, true, {0, 0, -5}, 20, false, true, false},
    {"bound_behind_but_lighting_the_scene", {0, 0, -95}, true, {0, 0, -100}, 10, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, DrawListViewSkipTest, ::testing::ValuesIn(kViewSkipRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DrawListTest, WhatGivesNoBoundIsLeftToTheBackEndToCull) {
  DrawListScene scene;
  scene.GetScene().CreateObject("Eye").AddComponent<Camera>();
  const Material material = Lit();
  // The rock is behind the camera, yet it has no placer and no bound, so the list keeps it. The
  // placed_behind row differs in having a bound set.
  scene.Add(scene.rock, &material, {0, 0, -50});
  DrawList list;
  list.Build(scene.GetScene());
  EXPECT_EQ(list.InstanceMatrices().size(), 1u);
  EXPECT_TRUE(list.LeftOut().empty());
}

TEST(DrawListTest, WithoutACameraEverythingIsListed) {
  DrawListScene scene;
  const Material material = Lit();
  // An empty camera list must not be taken to mean that nothing can be seen, so the rock still
  // gets its matrix.
  scene.Add(scene.rock, &material, {0, 0, -50});
  DrawList list;
  list.Build(scene.GetScene());
  EXPECT_EQ(list.InstanceMatrices().size(), 1u);
  EXPECT_TRUE(list.LeftOut().empty());
}

}  // namespace
}  // namespace solar
