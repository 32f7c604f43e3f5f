// A body's mesh, collision shape, material and textures, and their re-application when the
// level changes.

#include <gtest/gtest.h>

#include <string>

#include "bodies/planet_handler.h"
#include "platform/app/platform_kind.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/material.h"
#include "platform/resources/mesh.h"
#include "platform/resources/texture.h"
#include "support/scoped_phone.h"
#include "support/store_fixture.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

using testing::ScopedPhone;
using testing::StoreFixture;
using testing::TestWorld;
using Level = ObjectHandler::ResulutionTypes;

// A missing holder or mesh gives "(none)", so a comparison fails with readable text instead of
// following a null pointer.
std::string MeshOf(const PlanetHandler& body) {
  auto* holder = body.GetSceneObject().GetComponent<MeshHolder>();
  return holder != nullptr && holder->mesh != nullptr ? holder->mesh->Name() : "(none)";
}

// Returns the pointer itself because the tests below compare identity: a re-applied material is a
// different object even when its values are the same.
const Material* MaterialOf(const PlanetHandler& body) {
  auto* renderer = body.GetSceneObject().GetComponent<MeshRenderer>();
  return renderer != nullptr ? renderer->GetMaterial() : nullptr;
}

// Follows the chain from renderer to material to slot, and gives "(none)" wherever it breaks off.
std::string TextureIn(const PlanetHandler& body, const char* slot) {
  const Material* material = MaterialOf(body);
  const Texture* texture = material != nullptr ? material->GetTexture(slot) : nullptr;
  return texture != nullptr ? texture->Name() : "(none)";
}

// Fills a resource store with small named entries, so that the name of what a body ends up wearing
// tells which key was found.
class ResolutionTest : public ::testing::Test {
 protected:
  ResolutionTest() {
    for (const char* level : {"-Lo", "-Mi", "-Hi"}) {
      store.AddMesh(std::string("Sphere") + level);
      store.AddMesh(std::string("Ring") + level);
      store.AddTexture(std::string("Earth") + level);
      store.AddTexture(std::string("Earth-Normal") + level);
      // Only the Lo material has _Level 1; Mi and Hi both have 3. Reading 3 therefore rules out Lo
      // but doesn't tell the other two apart, which the mesh names do.
      store.AddMaterial(std::string("Planet") + level, "lit",
                        std::string("float _Level ") + (level[1] == 'L' ? "1" : "3") + "\n");
    }
    store.AddMesh("Sphere");
    store.AddMaterial("Earth");  // named like a body, never taken for it
    store.AddMaterial("MaterialDefault", "unlit");
    store.AddMaterial("Ring", "transparent");
  }

  // Makes a body under the root and sets its fields only. Tests adjust the fields further and then
  // call ResetPlanet, which applies mesh, material and collision shape. Each call adds another
  // body, even under a name already in use.
  PlanetHandler& AddBody(const std::string& name, const std::string& category = "Planet") {
    SceneObject& object = world.GetScene().CreateObject("Creating", &root.GetSceneObject());
    auto& body = object.AddComponent<PlanetHandler>();
    body.Name = name;
    body.Category = category;
    body.Radius = 1.0f;
    return body;
  }

  // The order of these members matters: the store is built on the world's directory and the root
  // is added to the world, so the world has to be constructed first and destroyed last.
  TestWorld world;
  StoreFixture store{world.Dir().Path()};
  SolarSystemHandler& root = world.AddSystemRoot(false);
};

TEST_F(ResolutionTest, ABodyIsDressedAtItsLevelFromItsNames) {
  PlanetHandler& earth = AddBody("Earth");
  // The material key comes from MaterialName and the texture keys from Name, so this body gets
  // Planet-Lo carrying Earth-Lo and Earth-Normal-Lo.
  earth.MaterialName = "Planet";
  earth.ResulutionType = Level::LO;
  earth.ResetPlanet();
  // No mesh of its own name: the default sphere at the level.
  EXPECT_EQ(MeshOf(earth), "Sphere-Lo");
  ASSERT_NE(MaterialOf(earth), nullptr);
  EXPECT_EQ(MaterialOf(earth)->GetFloat("_Level"), 1.0f);
  EXPECT_EQ(TextureIn(earth, "_MainTex"), "Earth-Lo");
  EXPECT_EQ(TextureIn(earth, "_BumpMap"), "Earth-Normal-Lo");
  ASSERT_NE(earth.GetSceneObject().GetComponent<SphereCollider>(), nullptr);
  // The collider's radius is 0.5 although the body's Radius is 1.
  EXPECT_EQ(earth.GetSceneObject().GetComponent<SphereCollider>()->radius, 0.5f);
  ASSERT_NE(earth.GetSceneObject().GetComponent<PhysicsBody>(), nullptr);
  EXPECT_TRUE(earth.GetSceneObject().GetComponent<PhysicsBody>()->AllFrozen());
}

TEST_F(ResolutionTest, TheMaterialHasNoFallbackToTheBodysName) {
  // MaterialName is left unset. The store does hold a material called "Earth", with a different
  // shader, so a lookup by the body's name would be noticed.
  PlanetHandler& earth = AddBody("Earth");
  earth.ResetPlanet();
  ASSERT_NE(MaterialOf(earth), nullptr);
  EXPECT_EQ(MaterialOf(earth)->shader, "unlit");  // MaterialDefault, not the material "Earth"
}

TEST_F(ResolutionTest, RingsAndCloudsAreDrawnButNotHit) {
  struct Row {
    const char* category;
    bool solid;
  };
  // The lower-case "ring" is solid: the category is matched with its exact case.
  for (const Row& row :
       {Row{"Ring", false}, Row{"Clouds", false}, Row{"Moon", true}, Row{"ring", true}}) {
    SCOPED_TRACE(row.category);
    PlanetHandler& body = AddBody("Halo", row.category);
    body.MeshName = "Ring";
    body.MaterialName = "Ring";
    body.ResetPlanet();
    // The mesh is found with the level suffix, while the store has the material only as plain
    // "Ring", so the lookup also accepts a name without a level.
    EXPECT_EQ(MeshOf(body), "Ring-Hi");
    EXPECT_EQ(MaterialOf(body)->shader, "transparent");
    EXPECT_EQ(body.GetSceneObject().GetComponent<SphereCollider>() != nullptr, row.solid);
    EXPECT_EQ(body.GetSceneObject().GetComponent<PhysicsBody>() != nullptr, row.solid);
  }
}

TEST_F(ResolutionTest, AMeshFoundUnderNoKeyLeavesTheBodyWithItsMesh) {
  PlanetHandler& earth = AddBody("Earth");
  earth.ResetPlanet();
  ASSERT_EQ(MeshOf(earth), "Sphere-Hi");
  // Neither "Missing" nor "Nothing" is in the store with or without a suffix, so both the body's
  // own name and the default fail. The mesh from the earlier reset has to survive that.
  ObjectHandler::DefaultMeshName = "Nothing";
  earth.MeshName = "Missing";
  earth.ChangeResolution();
  EXPECT_EQ(MeshOf(earth), "Sphere-Hi");
}

// The options set ResulutionType of every body; each re-applies its resources on its next
// frame, once, whatever overrides the phone applies.
TEST_F(ResolutionTest, ALevelChangeIsAppliedOnceOnDesktopsAndPhones) {
  struct Row {
    const char* name;
    bool phone;
    // The override for the material and the one for the mesh are separate, and Default means that
    // the body's own level counts.
    Level mobileMaterial;
    Level mobileMesh;
    const char* meshAfter;
    float materialLevelAfter;
  };
  const Row rows[] = {
      {"desktop", false, Level::Default, Level::Default, "Sphere-Lo", 1.0f},
      {"phone without overrides", true, Level::Default, Level::Default, "Sphere-Lo", 1.0f},
      {"phone with its own overrides", true, Level::HI, Level::MID, "Sphere-Mi", 3.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Lives for one row and comes before the reset, so that the body is already built under the
    // row's platform.
    ScopedPhone phone(row.phone);
    PlanetHandler& earth = AddBody("Earth");
    earth.MaterialName = "Planet";
    earth.MobileResulutionType = row.mobileMaterial;
    earth.MobileMeshResulutionType = row.mobileMesh;
    earth.ResetPlanet();
    // Lets the first frame pass before the pointer is noted, so that work done at the start isn't
    // taken for a re-application.
    world.Step();
    const Material* settled = MaterialOf(earth);
    world.Step(2);
    EXPECT_EQ(MaterialOf(earth), settled) << "nothing changed, nothing re-applied";

    earth.ResulutionType = Level::LO;
    world.Step();
    const Material* applied = MaterialOf(earth);
    // In the last row the material stays at HI and reads 3 before and after, so only the changed
    // pointer shows that it was applied again.
    EXPECT_NE(applied, settled);
    EXPECT_EQ(MeshOf(earth), row.meshAfter);
    EXPECT_EQ(applied->GetFloat("_Level"), row.materialLevelAfter);
    // The pointer staying the same over three more frames shows that the change was consumed, not
    // repeated each frame.
    world.Step(3);
    EXPECT_EQ(MaterialOf(earth), applied) << "applied once per change";

    earth.ResulutionType = Level::HI;
    world.Step();
    EXPECT_NE(MaterialOf(earth), applied) << "and again after the next change";
  }
}

TEST_F(ResolutionTest, AfterStartTheBodyFollowsTheSharedLevelWithoutReapplying) {
  // The root's level differs from the body's on purpose: the body is built at LO and then takes
  // over MID from the root.
  root.ResulutionType = Level::MID;
  PlanetHandler& earth = AddBody("Earth");
  earth.ResulutionType = Level::LO;
  earth.ResetPlanet();
  ASSERT_EQ(MeshOf(earth), "Sphere-Lo");
  const Material* built = MaterialOf(earth);
  world.Step(2);
  EXPECT_EQ(earth.ResulutionType, Level::MID);
  // The level field has changed but the material object has not, so taking over the shared level
  // doesn't count as a change to apply.
  EXPECT_EQ(MaterialOf(earth), built);
}

}  // namespace
}  // namespace solar
