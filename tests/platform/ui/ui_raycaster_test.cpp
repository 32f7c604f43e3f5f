#include "platform/ui/ui_raycaster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "ui_fixture.h"

namespace solar {
namespace {

class UiRaycasterTest : public ::testing::Test, public testing::UiFixture {
 protected:
  std::vector<std::string> NamesAt(Vec2 point) {
    std::vector<std::string> names;
    for (const UiRaycastResult& r : canvas.AddComponent<UiRaycaster>().Raycast(point)) {
      names.push_back(r.object->Name());
    }
    return names;
  }
};

TEST_F(UiRaycasterTest, ListsTargetsUnderThePointFrontMostFirst) {
  SceneObject& back = Panel("Back", canvas, 0, 0, 400, 400);
  Panel("Child", back, 50, 50, 100, 100);
  Panel("Front", canvas, 100, 100, 100, 100);
  Panel("Elsewhere", canvas, 600, 600, 50, 50);
  EXPECT_EQ(NamesAt({120, 120}), (std::vector<std::string>{"Front", "Child", "Back"}));
  EXPECT_EQ(NamesAt({10, 10}), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(NamesAt({1000, 10}).empty());
}

TEST_F(UiRaycasterTest, SkipsWhatIsNoTargetInactiveOrClippedAway) {
  Panel("Decoration", canvas, 0, 0, 200, 200, false);
  Panel("Hidden", canvas, 0, 0, 200, 200).SetActive(false);
  SceneObject& viewport = Panel("Viewport", canvas, 0, 0, 100, 100);
  viewport.GetComponent<UiRect>()->clipChildren = true;
  Panel("Overflow", viewport, 0, 50, 100, 150);
  EXPECT_EQ(NamesAt({50, 150}), std::vector<std::string>{});
  EXPECT_EQ(NamesAt({50, 75}), (std::vector<std::string>{"Overflow", "Viewport"}));
}

TEST_F(UiRaycasterTest, AHigherSortingOrderComesFirst) {
  SceneObject& top = world.GetScene().CreateObject("TopCanvas", &canvas);
  top.AddComponent<Canvas>().sortingOrder = 5;
  Panel("OnTop", top, 0, 0, 100, 100);
  Panel("DrawnLater", canvas, 0, 0, 100, 100);
  EXPECT_EQ(NamesAt({10, 10}), (std::vector<std::string>{"OnTop", "DrawnLater"}));
}

}  // namespace
}  // namespace solar
