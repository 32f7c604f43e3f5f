// The scene's lists of tracked components, which per-frame passes read in place of walking the
// whole scene.

#include "platform/core/tracked_components.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/resources/resource_store.h"
#include "support/temp_dir.h"

namespace solar {
namespace {

// The scene keeps a list for a component type that carries this flag. The label is what the tests
// compare, so the order of that list can be read off as plain strings.
struct Marker : Component {
  static constexpr bool kTrackedByScene = true;
  std::string label;
};
struct Other : Component {
  static constexpr bool kTrackedByScene = true;
};
// Carries no flag, to show that a component of such a type can sit on an object beside tracked
// ones without disturbing their lists.
struct Untracked : Component {};

class TrackedComponentsTest : public ::testing::Test {
 protected:
  Marker& Add(const std::string& label, SceneObject* parent = nullptr) {
    Marker& marker = scene.CreateObject(label, parent).AddComponent<Marker>();
    marker.label = label;
    return marker;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const Marker* marker : scene.All<Marker>()) labels.push_back(marker->label);
    return labels;
  }

  testing::TempDir dir;
  // The runtime is built from the store, and the scene reference is taken from the runtime.
  // Members are initialised in the order they are declared, so these lines must keep theirs.
  ResourceStore store{dir.Path()};
  Runtime runtime{store};
  Scene& scene = runtime.GetScene();
};

TEST_F(TrackedComponentsTest, ListsEachKindInTheOrderAdded) {
  Add("a");
  SceneObject& b = Add("b").GetSceneObject();
  b.AddComponent<Other>();
  b.AddComponent<Untracked>();
  Add("c", &b);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(scene.All<Other>().size(), 1u);
  EXPECT_EQ(&scene.All<Other>().front()->GetSceneObject(), &b);
}

TEST_F(TrackedComponentsTest, DestroyedObjectsLeaveAtOnceWithTheirChildren) {
  Add("a");
  SceneObject& b = Add("b").GetSceneObject();
  Add("b1", &b);
  Add("c");
  scene.Destroy(b);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "c"}));
  // Places closed by the read above are reused correctly by later removals.
  Add("d");
  scene.Destroy(*scene.Find("a"));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"c", "d"}));
  scene.Destroy(*scene.Find("d"));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"c"}));
}

TEST_F(TrackedComponentsTest, InactiveObjectsStayListedForTheReaderToSkip) {
  SceneObject& a = Add("a").GetSceneObject();
  a.SetActive(false);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"a"}));
}

TEST_F(TrackedComponentsTest, ASceneLoadEmptiesTheListsButForSurvivors) {
  Add("gone");
  Add("kept").GetSceneObject().SetSurvivesSceneLoad(true);
  runtime.RequestSceneLoad(
      [this](Scene& next) { next.CreateObject("new").AddComponent<Marker>().label = "new"; });
  // The lists are read once a frame has run after the request, when the load is expected to be
  // complete. The survivor keeps its earlier place and the new scene's marker goes in behind it.
  runtime.Frame(0.1f);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"kept", "new"}));
}

}  // namespace
}  // namespace solar
