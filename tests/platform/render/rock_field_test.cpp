#include "platform/render/rock_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/steady_turn.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null/null_backend.h"
#include "platform/render/rock_renderer.h"
#include "platform/resources/material.h"
#include "platform/resources/mesh.h"
#include "platform/resources/resource_store.h"
#include "support/triangle_mesh.h"

namespace solar {
namespace {

using testing::TriangleMesh;

Material Lit(Color color) {
  Material material("Rock");
  material.color = color;
  return material;
}

class RockFieldTest : public ::testing::Test {
 protected:
  RockFieldTest() {
    fieldObject_ = &GetScene().CreateObject("Field");
    field_ = &fieldObject_->AddComponent<RockField>();
  }

  // A rock under the field with a copy of its own of the material, as the asteroids have.
  SceneObject& AddRock(const std::shared_ptr<Mesh>& mesh, const Material& material, Vec3 place = {},
                       Vec3 scale = Vec3::One()) {
    SceneObject& rock = GetScene().CreateObject("Rock", fieldObject_);
    rock.GetTransform().SetLocalPosition(place);
    rock.GetTransform().SetLocalScale(scale);
    rock.AddComponent<MeshHolder>().mesh = mesh;
    rock.AddComponent<RockRenderer>().materials.push_back(std::make_shared<Material>(material));
    return rock;
  }

  uint64_t VersionAfterRefresh() {
    field_->Refresh(Time::TimeSinceStart());
    return field_->Version();
  }

  Scene& GetScene() { return runtime_.GetScene(); }

  ResourceStore store_{std::filesystem::path()};
  Runtime runtime_{store_};
  SceneObject* fieldObject_ = nullptr;
  RockField* field_ = nullptr;
};

TEST_F(RockFieldTest, GroupsItsRocksByMeshAndLookAndLeavesOutWhatDoesNotDraw) {
  const auto small = TriangleMesh("Small", 2);
  const auto large = TriangleMesh("Large", 5);
  const Material grey = Lit(Color(0.5f, 0.5f, 0.5f));
  const Material red = Lit(Color(0.9f, 0.1f, 0.1f));
  // Interleaved, so that a group is not simply a run of the children.
  for (int i = 0; i < 12; ++i) {
    AddRock(i % 2 == 0 ? small : large, i % 3 == 0 ? red : grey, {static_cast<float>(i), 0, 0});
  }
  AddRock(small, grey).SetActive(false);
  AddRock(small, grey).GetComponent<RockRenderer>()->enabled = false;
  AddRock(nullptr, grey);
  // A rock with a renderer of its own is drawn on its own, not by the field.
  SceneObject& alone = GetScene().CreateObject("Alone", fieldObject_);
  alone.AddComponent<MeshHolder>().mesh = small;
  alone.AddComponent<MeshRenderer>().materials.push_back(std::make_shared<Material>(grey));

  field_->Refresh(0.0);
  const auto& groups = field_->Groups();
  ASSERT_EQ(groups.size(), 4u) << "two meshes, each in two looks";
  uint32_t next = 0;
  for (const RockField::Group& group : groups) {
    EXPECT_EQ(group.first, next) << "groups follow one another";
    next += group.count;
    for (uint32_t i = group.first; i < group.first + group.count; ++i) {
      const float x = field_->Rocks()[i].position.x;
      const int child = static_cast<int>(x);
      EXPECT_EQ(group.mesh.get(), (child % 2 == 0 ? small : large).get()) << child;
      EXPECT_EQ(group.material->color.r, (child % 3 == 0 ? red : grey).color.r) << child;
      EXPECT_EQ(field_->Spots()[i].position.x, x);
    }
  }
  EXPECT_EQ(next, 12u);
  EXPECT_EQ(field_->Rocks().size(), 12u);

  // The draw list takes the field and leaves its rocks' renderers out of the batches; the
  // lone renderer is a batch of its own.
  NullBackend backend;
  backend.RenderFrame(GetScene());
  const DrawList& list = backend.LastDrawList();
  ASSERT_EQ(list.RockFields().size(), 1u);
  ASSERT_EQ(list.OpaqueBatches().size(), 1u);
  EXPECT_EQ(list.OpaqueBatches().front().instanceCount, 1u);
  EXPECT_EQ(list.TriangleCount(), 6u * 2 + 6u * 5 + 2u);
}

TEST_F(RockFieldTest, TakesItsCopyAgainOnlyWhenTheRocksChange) {
  const auto mesh = TriangleMesh("Rock", 1);
  const Material grey = Lit(Color(0.5f, 0.5f, 0.5f));
  std::vector<SceneObject*> rocks;
  for (int i = 0; i < 4; ++i) rocks.push_back(&AddRock(mesh, grey, {static_cast<float>(i), 0, 0}));
  Transform& first = rocks[0]->GetTransform();

  const struct {
    const char* name;
    std::function<void()> change;
    bool changes;
  } steps[] = {
      {"nothing", [] {}, false},
      {"the field turns",
       [&] { fieldObject_->GetTransform().SetLocalRotation(Quat::AngleAxis(20.0f, Vec3::Up())); },
       false},
      {"a rock is read", [&] { first.Rotation(); }, false},
      {"a rock moves",
       [&] {
         first.SetLocalPosition({0, 3, 0});
       },
       true},
      {"a rock is rescaled",
       [&] {
         first.SetLocalScale({2, 1, 1});
       },
       true},
      {"a rock starts turning", [&] { first.TurnSteadily(Vec3::Up(), 45.0f, 0.0); }, true},
      {"a turning rock is set a rotation", [&] { first.SetLocalRotation(Quat::Identity()); }, true},
      {"a rock is switched off", [&] { rocks[1]->SetActive(false); }, true},
      {"rocks are dressed anew", [&] { field_->MarkChanged(); }, true},
      {"a rock is destroyed", [&] { GetScene().Destroy(*rocks[2]); }, true},
      {"nothing again", [] {}, false},
  };
  uint64_t version = VersionAfterRefresh();
  for (const auto& step : steps) {
    step.change();
    const uint64_t now = VersionAfterRefresh();
    EXPECT_EQ(now != version, step.changes) << step.name;
    version = now;
  }
  EXPECT_EQ(field_->Rocks().size(), 2u);
  EXPECT_EQ(field_->Rocks()[0].position, Vec3(0, 3, 0));
  EXPECT_EQ(field_->Rocks()[0].scale, Vec3(2, 1, 1));
  EXPECT_EQ(field_->Rocks()[0].size, 2.0f);
}

// Each group's rocks are ordered cell by cell, and the cells are what the drawing leaves out of
// a view: every rock must be in one cell of its own group, within the cell's reach and size.
TEST_F(RockFieldTest, SortsEachGroupsRocksIntoCellsThatHoldThem) {
  const auto small = TriangleMesh("Small", 1);
  const auto large = TriangleMesh("Large", 2);
  const Material grey = Lit(Color(0.5f, 0.5f, 0.5f));
  // A ring of rocks, scattered by a fixed rule; each rock's scale tells which it is.
  constexpr int kRocks = 12000;
  uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  };
  for (int i = 0; i < kRocks; ++i) {
    const float angle = next() * 6.2831853f, distance = 400.0f + 200.0f * next();
    const Vec3 place(distance * std::cos(angle), 20.0f * (next() - 0.5f),
                     distance * std::sin(angle));
    const float id = 1.0f + static_cast<float>(i) / 16384.0f;
    AddRock(i % 3 == 0 ? large : small, grey, place, {id, 0.5f + next(), 1.0f});
  }
  field_->Refresh(0.0);

  const auto& rocks = field_->Rocks();
  const auto& spots = field_->Spots();
  const auto& cells = field_->Cells();
  ASSERT_EQ(rocks.size(), static_cast<size_t>(kRocks));
  std::vector<int> seen(kRocks, 0);
  for (const RockField::Group& group : field_->Groups()) {
    ASSERT_GT(group.cellCount, 1u) << "a group this large is cut";
    uint32_t end = group.first;
    for (uint32_t c = group.firstCell; c < group.firstCell + group.cellCount; ++c) {
      const RockField::Cell& cell = cells[c];
      EXPECT_EQ(cell.first, end) << "cells follow one another through the group";
      EXPECT_GT(cell.count, 0u);
      EXPECT_LE(cell.count, RockField::kRocksPerCell);
      end = cell.first + cell.count;
      for (uint32_t i = cell.first; i < cell.first + cell.count; ++i) {
        EXPECT_LE((rocks[i].position - cell.centre).Length(), cell.reach * 1.0001f) << i;
        EXPECT_LE(rocks[i].size, cell.largestSize) << i;
        EXPECT_EQ(spots[i].position, rocks[i].position) << i;
        EXPECT_EQ(spots[i].size, rocks[i].size) << i;
        const int id = static_cast<int>(std::lround((rocks[i].scale.x - 1.0f) * 16384.0f));
        ASSERT_GE(id, 0);
        ASSERT_LT(id, kRocks);
        ++seen[id];
        EXPECT_EQ(group.mesh.get(), (id % 3 == 0 ? large : small).get()) << id;
      }
    }
    EXPECT_EQ(end, group.first + group.count);
  }
  for (int id = 0; id < kRocks; ++id) EXPECT_EQ(seen[id], 1) << "rock " << id;
  // Cut across their longest side, the cells are small parts of the ring, not slices of it.
  float widest = 0.0f;
  for (const RockField::Cell& cell : cells) widest = std::max(widest, cell.reach);
  EXPECT_LT(widest, 350.0f) << "no slice across the ring";
}

// The drawing turns a rock by its phase at the field's epoch plus its speed times the time
// since; after the epoch has moved on that must still be the angle the transform turns by.
TEST_F(RockFieldTest, PhasesGivenAtALaterEpochTurnTheRocksAsTheirTransformsDo) {
  const auto mesh = TriangleMesh("Rock", 1);
  const Material grey = Lit(Color(0.5f, 0.5f, 0.5f));
  const float speeds[] = {0.5f, 37.0f, 99.0f * std::sqrt(3.0f), 171.25f};
  for (float speed : speeds) {
    AddRock(mesh, grey).GetTransform().TurnSteadily(Vec3(0, 0, 1), speed, -3.5);
  }
  field_->Refresh(2.0);
  const uint64_t first = field_->Version();
  // Within the epoch's span nothing is taken again.
  field_->Refresh(2.0 + RockField::kEpochSeconds * 0.5);
  EXPECT_EQ(field_->Version(), first);

  for (const double later : {2.0 + RockField::kEpochSeconds * 1.5, 86400.0 * 3 + 0.25}) {
    field_->Refresh(later);
    EXPECT_NE(field_->Version(), first);
    EXPECT_EQ(field_->Epoch(), later);
    const double at = later + 10.0;
    for (const RockField::Rock& rock : field_->Rocks()) {
      const SteadyTurn turn{Quat::Identity(), rock.axis, rock.degreesPerSecond, -3.5};
      const float drawn = std::fmod(
          rock.phase + rock.degreesPerSecond * static_cast<float>(at - field_->Epoch()), 360.0f);
      const float wanted = turn.AngleAt(at);
      const float apart = std::fabs(drawn - wanted);
      EXPECT_LT(std::min(apart, 360.0f - apart), 0.01f) << rock.degreesPerSecond;
    }
  }
}

}  // namespace
}  // namespace solar
