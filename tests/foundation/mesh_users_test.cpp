// The list of objects that draw one shared mesh copy.

#include "foundation/mesh_users.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "support/test_world.h"

namespace solar {
namespace {

using testing::TestWorld;

class MeshUsersTest : public ::testing::Test {
 protected:
  SceneObject& Make(const std::string& name = "User") {
    return world.GetScene().CreateObject(name);
  }
  static std::set<const SceneObject*> Listed(const MeshUsers& users) {
    std::set<const SceneObject*> listed;
    for (const Ref<SceneObject>& user : users) listed.insert(user.Get());
    return listed;
  }

  TestWorld world;
};

TEST_F(MeshUsersTest, JoiningAndLeavingKeepEveryOtherUser) {
  SceneObject& a = Make("A");
  SceneObject& b = Make("B");
  SceneObject& c = Make("C");
  SceneObject& stranger = Make("Stranger");
  MeshUsers users(a);
  users.Add(b);
  users.Add(c);
  users.Add(b);  // already there
  EXPECT_EQ(Listed(users), (std::set<const SceneObject*>{&a, &b, &c}));
  EXPECT_EQ(users.size(), 3u);

  users.Remove(stranger);
  users.Remove(a);  // the first leaves: the last takes its place
  EXPECT_EQ(Listed(users), (std::set<const SceneObject*>{&b, &c}));
  EXPECT_FALSE(users.Contains(a));
  EXPECT_TRUE(users.Contains(c));
  users.Remove(a);  // twice changes nothing
  users.Remove(c);
  users.Add(a);
  EXPECT_EQ(Listed(users), (std::set<const SceneObject*>{&a, &b}));
  users.Remove(a);
  users.Remove(b);
  EXPECT_TRUE(users.empty());
}

TEST_F(MeshUsersTest, UsersDestroyedWithoutLeavingAreDroppedAsTheListGrows) {
  MeshUsers users;
  std::vector<SceneObject*> first;
  for (int i = 0; i < 300; ++i) {
    first.push_back(&Make("Old" + std::to_string(i)));
    users.Add(*first.back());
  }
  for (SceneObject* old : first) world.GetScene().Destroy(*old);
  world.Step();  // their memory is let go of and may be taken by the next objects

  std::vector<SceneObject*> second;
  for (int i = 0; i < 1000; ++i) {
    second.push_back(&Make("New" + std::to_string(i)));
    users.Add(*second.back());
  }
  // Each new object is listed once, and far fewer dead ones are left than were destroyed.
  std::set<const SceneObject*> live;
  size_t dead = 0;
  for (const Ref<SceneObject>& user : users) {
    if (user) {
      EXPECT_TRUE(live.insert(user.Get()).second) << user->Name() << " is listed twice";
    } else {
      ++dead;
    }
  }
  EXPECT_EQ(live.size(), second.size());
  EXPECT_LT(dead, 300u / 2);
  for (SceneObject* user : second) EXPECT_TRUE(users.Contains(*user)) << user->Name();

  // Leaving still finds every user after the list was swept.
  for (SceneObject* user : second) users.Remove(*user);
  for (const Ref<SceneObject>& user : users) EXPECT_FALSE(user) << "only dead ones may be left";
}

}  // namespace
}  // namespace solar
