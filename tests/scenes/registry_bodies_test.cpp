// The registry's bodies followed from frame to frame: what counts as read anew.

#include "scenes/registry_bodies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bodies/planet_handler.h"
#include "platform/core/scene.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

constexpr const char* kSystem =
    "Name=Sun\nCategory=Star\nRadius=5\nCREATE\n"
    "Name=Earth\nCategory=Planet\nRadius=1\nParent=Sun\nDistant=100\nPeriod=1\nCREATE\n"
    "Name=Moon\nCategory=Moon\nRadius=0.3\nParent=Earth\nDistant=10\nPeriod=0.1\nCREATE\n"
    "END\n";

struct FollowRow {
  const char* name;
  // Changes the registry after the list has followed it once.
  std::function<void(SolarSystemHandler&, testing::TestWorld&)> change;
  bool anew;
  // The bodies listed afterwards, by name.
  std::vector<std::string> listed;
};

SceneObject& NewBody(testing::TestWorld& world, const std::string& name) {
  SceneObject& object = world.GetScene().CreateObject(name);
  object.AddComponent<PlanetHandler>().Name = name;
  return object;
}

const FollowRow kFollowRows[] = {
    {"nothing_changed",
     [](SolarSystemHandler&, testing::TestWorld&) {},
     false,
     {"Sun", "Earth", "Moon"}},
    {"a_body_added",
     [](SolarSystemHandler& root, testing::TestWorld& world) {
       root.AddTargetObject(NewBody(world, "Mars"));
     },
     false,
     {"Sun", "Earth", "Moon", "Mars"}},
    {"rebuilt_with_the_same_bodies",
     [](SolarSystemHandler& root, testing::TestWorld&) { root.RefreshTargetObjects(); },
     false,
     {"Sun", "Earth", "Moon"}},
    {"a_new_map",
     [](SolarSystemHandler& root, testing::TestWorld&) {
       auto reversed = std::make_shared<TargetMap>();
       for (size_t i = root.Targets->Size(); i-- > 0;)
         reversed->TryAdd(root.Targets->At(i).first, root.Targets->At(i).second);
       root.Targets = reversed;
     },
     true,
     {"Moon", "Earth", "Sun"}},
    {"an_entry_given_another_body_in_place",
     [](SolarSystemHandler& root, testing::TestWorld& world) {
       root.Targets->At(1).second = Ref<SceneObject>(NewBody(world, "Venus"));
       ++root.TargetsChanged;
     },
     true,
     {"Sun", "Venus", "Moon"}},
};

class RegistryBodiesTest : public ::testing::TestWithParam<FollowRow> {};

TEST_P(RegistryBodiesTest, ReadsAnewOnlyWhereAnEntrysBodyChanged) {
  const FollowRow& row = GetParam();
  testing::TestWorld world;
  world.SetSystemData(kSystem);
  SolarSystemHandler& root = world.AddSystemRoot();
  world.Step(6);
  ASSERT_EQ(root.Targets->Size(), 3u);
  RegistryBodies bodies;
  EXPECT_TRUE(bodies.Follow(root));
  row.change(root, world);
  std::vector<Ref<PlanetHandler>> previous;
  EXPECT_EQ(bodies.Follow(root, &previous), row.anew);
  std::vector<std::string> listed;
  for (size_t i = 0; i < bodies.Size(); ++i)
    listed.push_back(bodies.Body(i) != nullptr ? bodies.Body(i)->Name : "-");
  EXPECT_EQ(listed, row.listed);
  // The list as it stood goes to the caller only when it was read anew.
  EXPECT_EQ(previous.size(), row.anew ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, RegistryBodiesTest, ::testing::ValuesIn(kFollowRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
