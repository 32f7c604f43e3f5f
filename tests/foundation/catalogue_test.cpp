// The resource side of every parameterised object: levels, lookups with fallbacks, shared
// meshes, collision shapes and materials.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/object_handler.h"
#include "platform/app/platform_kind.h"
#include "platform/app/png_file.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/material.h"
#include "platform/resources/mesh.h"
#include "platform/resources/object_template.h"
#include "platform/resources/resource_store.h"
#include "platform/resources/texture.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace solar {
namespace {

using testing::StoreFixture;
using testing::TestWorld;
using Level = ObjectHandler::ResulutionTypes;
using Names = std::vector<std::string>;

// A plain parameterised object, as the bodies and the root are.
class Dressable : public ObjectHandler {
 public:
  // Opens the inherited record of the level last applied to the tests; ChangeMaterial is what
  // writes it.
  Level LastApplied() const { return lastResulutionType; }
};

// Turns a null result into the text "(none)", so a lookup that finds nothing can be compared, and
// printed on failure, in the same way as a name.
template <class Asset>
std::string NameOf(const Asset* asset) {
  return asset != nullptr ? asset->Name() : "(none)";
}

class CatalogueTest : public ::testing::Test {
 protected:
  // The phone flag is static and outlives the test, so it goes back to desktop here. Left set, a
  // phone row would make a later material lookup try the "-Mobile" keys first.
  ~CatalogueTest() override { PlatformKind::SetPhone(false); }

  // Makes a new scene object at each call, even when the name is the same, so loops can ask for a
  // fresh one per row. The scene owns it; callers only hold the reference.
  Dressable& AddObject(const std::string& name = "Object") {
    return world.GetScene().CreateObject(name).AddComponent<Dressable>();
  }

  // Must stay declared before the store: members are built in this order, and the store takes its
  // folder from the world. They are destroyed in reverse, so the store goes while the world still
  // exists.
  TestWorld world;
  StoreFixture store{world.Dir().Path()};
};

// ---- Levels ----

TEST(ResolutionDecode, GivesTheSuffixOfEachLevelAndNoneOtherwise) {
  EXPECT_EQ(ObjectHandler::ResolutionDecode(Level::LO), "-Lo");
  EXPECT_EQ(ObjectHandler::ResolutionDecode(Level::MID), "-Mi");
  EXPECT_EQ(ObjectHandler::ResolutionDecode(Level::HI), "-Hi");
  EXPECT_EQ(ObjectHandler::ResolutionDecode(Level::Default), "");
  // A value outside the named levels takes the same way out as Default: an empty suffix, which
  // leaves the lookup key as the bare name.
  EXPECT_EQ(ObjectHandler::ResolutionDecode(static_cast<Level>(7)), "");
}

// One combination of overrides. Level::Default in own or shared means that this override is not
// set; expected is the outcome for an object whose plain level is HI.
struct LevelRow {
  const char* name;
  bool phone;
  Level own;
  Level shared;
  Level expected;
};

class LevelChoiceTest : public CatalogueTest, public ::testing::WithParamInterface<LevelRow> {};

// The three kinds each have their own pair of overrides; every pair follows the same rule.
TEST_P(LevelChoiceTest, PhoneOverridesWinOnPhonesOnly) {
  const LevelRow& row = GetParam();
  PlatformKind::SetPhone(row.phone);
  Dressable& object = AddObject();
  // HI is the level below every override and serves all three kinds, so any other result can only
  // have come from an override. In the table, own is LO and shared is MID, which tells the two
  // apart.
  object.ResulutionType = Level::HI;

  object.MobileResulutionType = row.own;
  ObjectHandler::DefaultMobileResulutionType = row.shared;
  EXPECT_EQ(object.CurrentResulutionType(), row.expected) << "materials";
  // Only the material pair is set at this point. Meshes and textures staying at HI show that one
  // kind's overrides do not leak into another's.
  EXPECT_EQ(object.CurrentMeshResulutionType(), Level::HI);
  EXPECT_EQ(object.CurrentTextureResulutionType(), Level::HI);
  // Clears both the static and the object's own override before the next kind is tried. Without
  // this, the material level would still be LO on the "phone_own_wins" row and the HI expected of
  // it below would fail.
  object.MobileResulutionType = ObjectHandler::DefaultMobileResulutionType = Level::Default;

  object.MobileMeshResulutionType = row.own;
  ObjectHandler::DefaultMobileMeshResulutionType = row.shared;
  EXPECT_EQ(object.CurrentMeshResulutionType(), row.expected) << "meshes";
  EXPECT_EQ(object.CurrentResulutionType(), Level::HI);
  object.MobileMeshResulutionType = ObjectHandler::DefaultMobileMeshResulutionType = Level::Default;

  object.MobileTextureResulutionType = row.own;
  ObjectHandler::DefaultMobileTextureResulutionType = row.shared;
  EXPECT_EQ(object.CurrentTextureResulutionType(), row.expected) << "textures";
  EXPECT_EQ(object.CurrentMeshResulutionType(), Level::HI);
}

// Order of choice on a phone: the object's own override, then the shared one, then the plain
// level. With own at Default and shared at MID the result is MID; with both at Default it is HI.
// On a desktop, LO and MID are both ignored and HI stays.
const LevelRow kLevelRows[] = {
    {"desktop_ignores_both", false, Level::LO, Level::MID, Level::HI},
    {"phone_own_wins", true, Level::LO, Level::MID, Level::LO},
    {"phone_shared_when_no_own", true, Level::Default, Level::MID, Level::MID},
    {"phone_without_overrides", true, Level::Default, Level::Default, Level::HI},
};

// The row's name becomes the last part of the test's name, so it has to be unique in the table and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, LevelChoiceTest, ::testing::ValuesIn(kLevelRows),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Lookups ----

enum class Kind { Texture, Mesh, Material };

// One lookup against a store that holds just the assets in present. The same three steps serve
// textures, meshes and materials; kind picks which add and which lookup are called.
struct LookupRow {
  const char* name;
  Kind kind;
  bool phone;
  Names present;
  const char* lookup;
  Level level;
  const char* expected;  // "(none)" when nothing is found
};

class LookupTest : public CatalogueTest, public ::testing::WithParamInterface<LookupRow> {};

// The expected name is that of the first key in the order that exists in the store. For texture
// "Earth" at HI the keys are "Earth-Hi", "Earth", "Default-Hi" and "Default"; with only the last
// two present, "Default-Hi" wins.
TEST_P(LookupTest, TriesTheKeysInOrder) {
  const LookupRow& row = GetParam();
  // Has to come before the lookup, since the list of material keys depends on it.
  PlatformKind::SetPhone(row.phone);
  // Every asset goes in before the first lookup. That lookup loads the table of its kind, and a
  // table that has loaded with something in it does not take in later additions.
  for (const std::string& asset : row.present) {
    switch (row.kind) {
      case Kind::Texture:
        store.AddTexture(asset);
        break;
      case Kind::Mesh:
        store.AddMesh(asset);
        break;
      case Kind::Material:
        store.AddMaterial(asset);
        break;
    }
  }
  std::string found;
  switch (row.kind) {
    case Kind::Texture:
      found = NameOf(ObjectHandler::GetTextureByName(row.lookup, row.level));
      break;
    case Kind::Mesh:
      found = NameOf(ObjectHandler::GetMeshByName(row.lookup, row.level));
      break;
    case Kind::Material:
      found = NameOf(ObjectHandler::GetMaterialByName(row.lookup, row.level));
      break;
  }
  EXPECT_EQ(found, row.expected);
}

// Within a group the rows mostly take away the key that won before, so the next one has to win.
// Some entries are there only to be refused: "Earth-Lo" has the right name but the wrong level for
// a lookup at HI, and "earth-Hi" differs in case. The same five Rock and default materials appear
// in a desktop row and a phone row: the first gives "Rock-Lo", the second "Rock-Mobile-Lo". Unlike
// textures and meshes, materials have no default with a level, so "MaterialDefault-Lo" alone gives
// nothing.
const LookupRow kLookupRows[] = {
    // Textures: name + suffix, name, default + suffix, default.
    {"texture_own_level_first",
     Kind::Texture,
     false,
     {"Earth-Hi", "Earth", "Default-Hi", "Default"},
     "Earth",
     Level::HI,
     "Earth-Hi"},
    {"texture_own_without_level",
     Kind::Texture,
     false,
     {"Earth", "Default-Hi", "Default"},
     "Earth",
     Level::HI,
     "Earth"},
    {"texture_default_at_level",
     Kind::Texture,
     false,
     {"Earth-Lo", "Default-Hi", "Default"},
     "Earth",
     Level::HI,
     "Default-Hi"},
    {"texture_default_last",
     Kind::Texture,
     false,
     {"Earth-Lo", "Default"},
     "Earth",
     Level::HI,
     "Default"},
    {"texture_nothing", Kind::Texture, false, {"Earth-Lo", "Mars"}, "Earth", Level::HI, "(none)"},
    {"texture_default_level_has_no_suffix",
     Kind::Texture,
     false,
     {"Earth-Hi", "Earth"},
     "Earth",
     Level::Default,
     "Earth"},
    {"texture_default_level_skips_suffixed_defaults",
     Kind::Texture,
     false,
     {"Default-Hi"},
     "Earth",
     Level::Default,
     "(none)"},
    {"texture_names_are_exact",
     Kind::Texture,
     false,
     {"earth-Hi", "Earth-hi"},
     "Earth",
     Level::HI,
     "(none)"},
    // Meshes: the same order with "Sphere" as the default.
    {"mesh_own_level_first",
     Kind::Mesh,
     false,
     {"Rock-Mi", "Rock", "Sphere-Mi", "Sphere"},
     "Rock",
     Level::MID,
     "Rock-Mi"},
    {"mesh_default_at_level",
     Kind::Mesh,
     false,
     {"Sphere-Mi", "Sphere"},
     "Rock",
     Level::MID,
     "Sphere-Mi"},
    {"mesh_default_last", Kind::Mesh, false, {"Sphere-Hi", "Sphere"}, "Rock", Level::MID, "Sphere"},
    {"mesh_nothing", Kind::Mesh, false, {}, "Rock", Level::MID, "(none)"},
    // Materials on a desktop: name + suffix, name, the default without a suffix.
    {"material_desktop_skips_mobile",
     Kind::Material,
     false,
     {"Rock-Mobile-Lo", "Rock-Mobile", "Rock-Lo", "Rock", "MaterialDefault"},
     "Rock",
     Level::LO,
     "Rock-Lo"},
    {"material_desktop_plain_name",
     Kind::Material,
     false,
     {"Rock-Mobile-Lo", "Rock", "MaterialDefault"},
     "Rock",
     Level::LO,
     "Rock"},
    {"material_default_has_no_level",
     Kind::Material,
     false,
     {"MaterialDefault-Lo", "MaterialDefault"},
     "Rock",
     Level::LO,
     "MaterialDefault"},
    {"material_no_suffixed_default",
     Kind::Material,
     false,
     {"MaterialDefault-Lo"},
     "Rock",
     Level::LO,
     "(none)"},
    // Materials on a phone: the "-Mobile" keys first.
    {"material_phone_mobile_level_first",
     Kind::Material,
     true,
     {"Rock-Mobile-Lo", "Rock-Mobile", "Rock-Lo", "Rock", "MaterialDefault"},
     "Rock",
     Level::LO,
     "Rock-Mobile-Lo"},
    {"material_phone_mobile",
     Kind::Material,
     true,
     {"Rock-Mobile", "Rock-Lo", "Rock", "MaterialDefault"},
     "Rock",
     Level::LO,
     "Rock-Mobile"},
    {"material_phone_level",
     Kind::Material,
     true,
     {"Rock-Lo", "Rock", "MaterialDefault"},
     "Rock",
     Level::LO,
     "Rock-Lo"},
    {"material_phone_default",
     Kind::Material,
     true,
     {"MaterialDefault-Mobile", "MaterialDefault"},
     "Rock",
     Level::LO,
     "MaterialDefault"},
    {"material_phone_nothing",
     Kind::Material,
     true,
     {"Rock-Mobile-Hi"},
     "Rock",
     Level::LO,
     "(none)"},
};

// The three kinds share one suite, so the names in the table begin with their kind to stay unique.
INSTANTIATE_TEST_SUITE_P(Rows, LookupTest, ::testing::ValuesIn(kLookupRows),
                         [](const auto& row) { return std::string(row.param.name); });

// A damaged picture counts as absent, wherever it stands in the order. "Rock" at HI skips the
// damaged "Rock-Hi". "Ice" at LO has no picture of its own and reaches "Default-Lo". "Ice" at HI
// can only reach "Default", which is damaged, so the lookup gives null and not a broken texture.
TEST_F(CatalogueTest, APictureWhosePixelsAreDamagedGivesWayToTheNextName) {
  store.AddDamagedTexture("Rock-Hi");
  store.AddTexture("Rock");
  store.AddDamagedTexture("Default");
  store.AddTexture("Default-Lo");
  EXPECT_EQ(NameOf(ObjectHandler::GetTextureByName("Rock", Level::HI)), "Rock");
  EXPECT_EQ(NameOf(ObjectHandler::GetTextureByName("Ice", Level::LO)), "Default-Lo");
  EXPECT_EQ(NameOf(ObjectHandler::GetTextureByName("Ice", Level::HI)), "(none)");
}

// A plain picture of the size, written into the store; damaged, its pixels do not decode.
void WritePicture(const std::filesystem::path& store, const std::string& name, int width,
                  int height, bool damaged = false) {
  Image image;
  image.width = width;
  image.height = height;
  // Four bytes per pixel, so a 4 by 2 picture takes 32. The cast comes first so that the whole
  // product is worked out in size_t and not in int.
  image.rgba.assign(static_cast<size_t>(width) * height * 4, 200);
  const std::filesystem::path file = store / "Texture" / (name + ".png");
  // The folder may not exist yet, and writing a file does not create it; for a folder that is
  // already there the call does nothing.
  std::filesystem::create_directories(file.parent_path());
  // A failed assertion leaves only this helper, which is why it returns void; the calling test
  // runs on and then fails at its own checks.
  ASSERT_TRUE(PngFile::Write(file.string(), image));
  if (!damaged) return;
  std::string png = testing::ReadFile(file);
  // The header and the end stay whole; the compressed pixels lose their stream header.
  png[42] = '\x9d';
  // Opening for output empties the file first, so the changed bytes replace the old ones entirely.
  // The temporary stream closes at the end of this statement, before any lookup reads the file.
  std::ofstream(file, std::ios::binary) << png;
}

// Of a family, the member the renderer draws first is the one checked: a damaged large member
// keeps its name (its small member is drawn); a damaged small member gives way to the next.
TEST_F(CatalogueTest, OfAFamilyTheSmallestMemberIsCheckedForDamage) {
  // The sizes give each family a large and a small member: 4 by 2 for Hi, 2 by 1 for Lo. "Ice-Hi"
  // is whole yet passed over, because its small member is damaged, and the next key for "Ice" at
  // HI is the plain name.
  const std::filesystem::path root = world.Dir().Path();
  WritePicture(root, "Rock-Hi", 4, 2, true);
  WritePicture(root, "Rock-Lo", 2, 1);
  WritePicture(root, "Ice-Hi", 4, 2);
  WritePicture(root, "Ice-Lo", 2, 1, true);
  WritePicture(root, "Ice", 1, 1);
  EXPECT_EQ(NameOf(ObjectHandler::GetTextureByName("Rock", Level::HI)), "Rock-Hi");
  EXPECT_EQ(NameOf(ObjectHandler::GetTextureByName("Ice", Level::HI)), "Ice");
}

// The names belong to the class and not to an object, and are used when a lookup is made. "Earth"
// at HI now ends at "Blank" after "Blank-Hi" is not found, and the mesh lookup at LO adds its
// suffix to the new name and finds "Cube-Lo". The material fallback is still taken without a
// suffix.
TEST_F(CatalogueTest, TheSharedFallbackNamesCanBeChanged) {
  store.AddTexture("Blank");
  store.AddMesh("Cube-Lo");
  store.AddMaterial("Matte");
  ObjectHandler::DefaultTextureName = "Blank";
  ObjectHandler::DefaultMeshName = "Cube";
  ObjectHandler::DefaultMaterialName = "Matte";
  EXPECT_EQ(NameOf(ObjectHandler::GetTextureByName("Earth", Level::HI)), "Blank");
  EXPECT_EQ(NameOf(ObjectHandler::GetMeshByName("Earth", Level::LO)), "Cube-Lo");
  EXPECT_EQ(NameOf(ObjectHandler::GetMaterialByName("Earth", Level::HI)), "Matte");
}

TEST_F(CatalogueTest, PrefabsFallBackToTheirLevelThenTheName) {
  // The lookup goes by the name given at registration. The object the function creates is called
  // "Probe", and that name plays no part in the results below.
  ResourceStore::RegisterPrefab("CatalogueProbe-Mi", [](Scene& scene) -> SceneObject& {
    return scene.CreateObject("Probe");
  });
  ResourceStore::RegisterPrefab(
      "CatalogueProbe", [](Scene& scene) -> SceneObject& { return scene.CreateObject("Probe"); });
  EXPECT_EQ(NameOf(ObjectHandler::GetPrefabByName("CatalogueProbe", Level::MID)),
            "CatalogueProbe-Mi");
  EXPECT_EQ(NameOf(ObjectHandler::GetPrefabByName("CatalogueProbe", Level::HI)), "CatalogueProbe");
  // These were registered through a static call and not through this test's store, so the test
  // removes them itself. The checks above use EXPECT, which lets the test reach these lines even
  // when one fails.
  ResourceStore::UnregisterPrefab("CatalogueProbe-Mi");
  ResourceStore::UnregisterPrefab("CatalogueProbe");
}

// An empty result is not remembered: the first call finds no textures, and the second reads the
// store again and finds "Late". From then on the table has content and is kept, so "Later" is not
// picked up. The test relies on the static table being empty when it starts.
TEST_F(CatalogueTest, AKindWithNoAssetsIsLoadedAgainOnItsNextUse) {
  EXPECT_TRUE(ObjectHandler::Textures().empty());
  store.AddTexture("Late");
  EXPECT_EQ(ObjectHandler::Textures().size(), 1u);
  // Once loaded, the table stays as it is for the program's life.
  store.AddTexture("Later");
  EXPECT_EQ(ObjectHandler::Textures().count("Later"), 0u);
}

TEST_F(CatalogueTest, ResettingTheSharedSettingsEmptiesTheTables) {
  store.AddMesh("Sphere");
  Dressable& object = AddObject();
  // Giving the mesh to an object is what puts an entry into SharedMeshes; the lookup alone only
  // loads the catalogue table.
  object.SetMesh(object.GetSceneObject(), ObjectHandler::GetMeshByName("Sphere", Level::HI));
  ASSERT_EQ(ObjectHandler::SharedMeshes.size(), 1u);
  // Empties the table of shared copies as well as the loaded catalogue. The catalogue fills again
  // at its next use, while a shared copy comes back only when an object is given a mesh.
  ObjectHandler::ResetSharedSettings();
  EXPECT_TRUE(ObjectHandler::SharedMeshes.empty());
  // Read again from the store, so still there.
  EXPECT_EQ(ObjectHandler::Meshes().size(), 1u);
}

// ---- Shared meshes ----

class SetMeshTest : public CatalogueTest {
 protected:
  // Both meshes are added before the first lookup, which loads the table; one added afterwards
  // would not be found. At Level::Default the key is the bare name.
  SetMeshTest() {
    store.AddMesh("Rock");
    store.AddMesh("Pebble");
    rock = ObjectHandler::GetMeshByName("Rock", Level::Default);
    pebble = ObjectHandler::GetMeshByName("Pebble", Level::Default);
  }
  // Gives null both for an object with no holder and for a holder with no mesh. A test that must
  // tell the two apart has to look for the component itself.
  const Mesh* Held(Dressable& object) {
    auto* holder = object.GetSceneObject().GetComponent<MeshHolder>();
    return holder != nullptr ? holder->mesh.get() : nullptr;
  }
  // Lists the users in the order the shared entry keeps them, and the tests compare that order
  // too. Using at() makes an unknown name throw, where operator[] would quietly add an empty entry
  // to the table under test.
  std::vector<SceneObject*> UsersOf(const std::string& name) {
    std::vector<SceneObject*> users;
    for (const Ref<SceneObject>& user : ObjectHandler::SharedMeshes.at(name).children)
      users.push_back(user.Get());
    return users;
  }

  // Catalogue meshes, looked up once and not owned here. SetMesh takes them as the source of the
  // shared copy.
  const Mesh* rock = nullptr;
  const Mesh* pebble = nullptr;
};

// The first SetMesh makes a copy and files it under the mesh's name; the second finds that entry
// and joins it. The result is one "Rock" entry with A and B as users, and both holders point at
// the same copy.
TEST_F(SetMeshTest, ObjectsGivenTheSameMeshDrawOneCopyOfIt) {
  ASSERT_NE(rock, nullptr);
  Dressable& a = AddObject("A");
  Dressable& b = AddObject("B");
  a.SetMesh(a.GetSceneObject(), rock);
  b.SetMesh(b.GetSceneObject(), rock);
  ASSERT_NE(Held(a), nullptr);
  EXPECT_EQ(Held(a), Held(b));
  EXPECT_NE(Held(a), rock);  // the catalogue mesh itself is never drawn
  EXPECT_EQ(Held(a)->Name(), "Rock");
  EXPECT_EQ(Held(a)->VertexCount(), rock->VertexCount());
  EXPECT_EQ(ObjectHandler::SharedMeshes.size(), 1u);
  EXPECT_EQ(UsersOf("Rock"), (std::vector<SceneObject*>{&a.GetSceneObject(), &b.GetSceneObject()}));
  // The test never adds a renderer, so this one was added by SetMesh.
  EXPECT_NE(a.GetSceneObject().GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(SetMeshTest, AnotherMeshMovesTheObjectToThatMeshsUsers) {
  Dressable& a = AddObject("A");
  Dressable& b = AddObject("B");
  a.SetMesh(a.GetSceneObject(), rock);
  b.SetMesh(b.GetSceneObject(), rock);
  // A leaves the users of "Rock" and joins those of "Pebble". B must not notice: it stays listed
  // under "Rock".
  a.SetMesh(a.GetSceneObject(), pebble);
  EXPECT_EQ(Held(a)->Name(), "Pebble");
  EXPECT_EQ(UsersOf("Rock"), std::vector<SceneObject*>{&b.GetSceneObject()});
  EXPECT_EQ(UsersOf("Pebble"), std::vector<SceneObject*>{&a.GetSceneObject()});
  // Given the same mesh again, nothing changes.
  a.SetMesh(a.GetSceneObject(), pebble);
  EXPECT_EQ(UsersOf("Pebble"), std::vector<SceneObject*>{&a.GetSceneObject()});
}

TEST_F(SetMeshTest, NoMeshLeavesTheObjectWithWhatItHas) {
  Dressable& a = AddObject("A");
  a.SetMesh(a.GetSceneObject(), rock);
  // Kept as a pointer, so that the check below would also catch a new copy with equal content.
  const Mesh* before = Held(a);
  a.SetMesh(a.GetSceneObject(), nullptr);
  EXPECT_EQ(Held(a), before);
  EXPECT_EQ(UsersOf("Rock"), std::vector<SceneObject*>{&a.GetSceneObject()});

  // Without a mesh the object still gets its holder and renderer; only the mesh pointer stays
  // null. Code that finds a holder must therefore still check its mesh.
  Dressable& bare = AddObject("Bare");
  bare.SetMesh(bare.GetSceneObject(), nullptr);
  EXPECT_NE(bare.GetSceneObject().GetComponent<MeshHolder>(), nullptr);
  EXPECT_EQ(Held(bare), nullptr);
  EXPECT_NE(bare.GetSceneObject().GetComponent<MeshRenderer>(), nullptr);
}

// ---- Collision shapes ----

TEST_F(CatalogueTest, SetColliderAddsOrResetsOnlyWhatItIsAskedFor) {
  struct Row {
    const char* name;
    bool addCollider;
    bool addRigibody;
  };
  const Row rows[] = {
      {"neither", false, false},
      {"collider", true, false},
      {"physics body", false, true},
      {"both", true, true},
  };
  // Runs the four requests twice, on a bare object and on one that already has both components:
  // eight cases, each with an object of its own.
  for (bool existing : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (existing ? " over existing ones" : ""));
      Dressable& object = AddObject();
      SceneObject& g = object.GetSceneObject();
      if (existing) {
        auto& collider = g.AddComponent<SphereCollider>();
        // The radius and centre differ from the values a reset gives, 0.5 and zero, so a reset can
        // be told from a component left alone.
        collider.radius = 3.0f;
        collider.center = Vec3(1.0f, 2.0f, 3.0f);
        g.AddComponent<PhysicsBody>();
      }
      object.SetCollider(g, row.addCollider, row.addRigibody);
      auto* collider = g.GetComponent<SphereCollider>();
      auto* body = g.GetComponent<PhysicsBody>();
      // SetCollider never takes a component away: it is there afterwards if it existed before or
      // was asked for.
      EXPECT_EQ(collider != nullptr, existing || row.addCollider);
      EXPECT_EQ(body != nullptr, existing || row.addRigibody);
      if (collider != nullptr) {
        // Asked for, an existing collider is reset like a new one, from radius 3 to 0.5. Not asked
        // for, it keeps both its radius and its centre.
        EXPECT_EQ(collider->radius, row.addCollider ? 0.5f : 3.0f);
        EXPECT_EQ(collider->center == Vec3::Zero(), row.addCollider);
      }
      if (body != nullptr) {
        // A body that was asked for ends up frozen on every axis and without gravity. One that
        // merely existed keeps the state it was created with: free to move and under gravity.
        EXPECT_EQ(body->AllFrozen(), row.addRigibody);
        EXPECT_EQ(body->useGravity, !row.addRigibody);
      }
    }
  }
}

// ---- Materials ----

struct SlotRow {
  const char* name;
  Names textures;
  const char* mainTex;  // "(none)": the slot stays empty
  const char* bumpMap;
};

class MaterialSlotTest : public CatalogueTest, public ::testing::WithParamInterface<SlotRow> {};

TEST_P(MaterialSlotTest, FillsTheSlotsFromTheNamedTextures) {
  for (const std::string& texture : GetParam().textures) store.AddTexture(texture);
  // The third argument sets a property in the stored material. Reading it back from the renderer's
  // material shows that ChangeMaterial carries the properties over.
  store.AddMaterial("Rock", "lit", "float _Specular 0.25\n");
  Dressable& object = AddObject();
  object.ResulutionType = Level::HI;
  // "Stone" is the base name for the textures, while the material comes from "Rock". Keeping them
  // different shows that the slots are filled by the name passed in and not by the material's.
  object.ChangeMaterial("Stone", object.GetSceneObject(),
                        ObjectHandler::GetMaterialByName("Rock", Level::HI));
  auto* renderer = object.GetSceneObject().GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Stops the test when the list has another size, so taking the front element below is valid.
  ASSERT_EQ(renderer->materials.size(), 1u);
  const Material& material = *renderer->materials.front();
  EXPECT_EQ(material.GetFloat("_Specular"), 0.25f);
  EXPECT_EQ(NameOf(material.GetTexture("_MainTex")), GetParam().mainTex);
  EXPECT_EQ(NameOf(material.GetTexture("_BumpMap")), GetParam().bumpMap);
}

// The main slot looks up the name itself, the bump slot "-Normal" before "-Bump", and each lookup
// goes through its levels first. In "normal_wins_over_bump" no "Stone-Normal-Hi" exists, so the
// lookup falls to "Stone-Normal" and the bump map is never used.
const SlotRow kSlotRows[] = {
    {"no_textures", {}, "(none)", "(none)"},
    {"diffuse_only", {"Stone-Hi"}, "Stone-Hi", "(none)"},
    {"bump_map", {"Stone-Hi", "Stone-Bump-Hi"}, "Stone-Hi", "Stone-Bump-Hi"},
    {"normal_map", {"Stone", "Stone-Normal-Hi"}, "Stone", "Stone-Normal-Hi"},
    {"normal_wins_over_bump",
     {"Stone-Hi", "Stone-Bump", "Stone-Normal"},
     "Stone-Hi",
     "Stone-Normal"},
    // Every lookup falls back to the default texture, the normal map's too: the default takes
    // the bump slot over the object's own bump map.
    {"default_texture_takes_every_slot", {"Default", "Stone-Bump-Hi"}, "Default", "Default"},
};

INSTANTIATE_TEST_SUITE_P(Rows, MaterialSlotTest, ::testing::ValuesIn(kSlotRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Materials are copied per object, unlike meshes, which are shared. A change to one object's
// material therefore reaches neither another object nor the catalogue.
TEST_F(CatalogueTest, EveryObjectGetsANewCopyOfTheMaterialAtEachCall) {
  store.AddMaterial("Rock", "emissive");
  const Material* rock = ObjectHandler::GetMaterialByName("Rock", Level::Default);
  ASSERT_NE(rock, nullptr);
  Dressable& a = AddObject("A");
  Dressable& b = AddObject("B");
  a.ChangeMaterial("A", a.GetSceneObject(), rock);
  b.ChangeMaterial("B", b.GetSceneObject(), rock);
  Material* first = a.GetSceneObject().GetComponent<MeshRenderer>()->GetMaterial();
  EXPECT_NE(first, rock);
  EXPECT_NE(first, b.GetSceneObject().GetComponent<MeshRenderer>()->GetMaterial());
  EXPECT_EQ(first->shader, "emissive");
  a.ChangeMaterial("A", a.GetSceneObject(), rock);
  EXPECT_NE(a.GetSceneObject().GetComponent<MeshRenderer>()->GetMaterial(), first);
  // The second call replaces the material in the renderer's list; it does not append to it.
  EXPECT_EQ(a.GetSceneObject().GetComponent<MeshRenderer>()->materials.size(), 1u);
}

// With no material in the store the lookup gives null, and ChangeMaterial takes null as a request
// for the plain material. The texture slots are filled all the same.
TEST_F(CatalogueTest, WithoutAnyMaterialTheObjectDrawsPlainGrey) {
  store.AddTexture("Stone");
  Dressable& object = AddObject();
  object.ChangeMaterial("Stone", object.GetSceneObject(),
                        ObjectHandler::GetMaterialByName("Nothing", Level::HI));
  const Material* material = object.GetSceneObject().GetComponent<MeshRenderer>()->GetMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader, "lit");
  EXPECT_EQ(material->color, Material::Plain().color);
  EXPECT_EQ(NameOf(material->GetTexture("_MainTex")), "Stone");
  // It has to be a copy: the texture was set on this material, and setting it on the shared plain
  // one would change it for every other user.
  EXPECT_NE(material, &Material::Plain());
}

TEST_F(CatalogueTest, ChangeMaterialRecordsTheLevelItApplied) {
  PlatformKind::SetPhone(true);
  Dressable& object = AddObject();
  object.ResulutionType = Level::HI;
  object.MobileResulutionType = Level::LO;
  // The level is recorded even when no material is given. It is the level in force, LO from the
  // phone override, and not the object's plain HI.
  object.ChangeMaterial("Stone", object.GetSceneObject(), nullptr);
  EXPECT_EQ(object.LastApplied(), Level::LO);
}

TEST_F(CatalogueTest, TexturesFollowTheTextureLevelNotTheMaterialLevel) {
  PlatformKind::SetPhone(true);
  store.AddTexture("Stone-Lo");
  // Both levels exist, so no fallback can hide a wrong choice: using the material level, HI, would
  // give "Stone-Hi".
  store.AddTexture("Stone-Hi");
  Dressable& object = AddObject();
  object.ResulutionType = Level::HI;
  object.MobileResulutionType = Level::HI;
  object.MobileTextureResulutionType = Level::LO;
  object.ChangeMaterial("Stone", object.GetSceneObject(), nullptr);
  const Material* material = object.GetSceneObject().GetComponent<MeshRenderer>()->GetMaterial();
  EXPECT_EQ(NameOf(material->GetTexture("_MainTex")), "Stone-Lo");
}

}  // namespace
}  // namespace solar
