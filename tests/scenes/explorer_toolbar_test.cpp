#include "scenes/explorer_toolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "support/test_world.h"

namespace solar {
namespace {

using Group = ExplorerToolbar::Group;

// A toolbar on a 1280 x 720 canvas, one reference pixel to a pixel.
class ExplorerToolbarTest : public ::testing::Test {
 protected:
  ExplorerToolbarTest() {
    SceneObject& canvas = world.GetScene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& object = world.GetScene().CreateObject("Toolbar", &canvas);
    object.AddComponent<UiRect>().Stretch();
    bar = &object.AddComponent<ExplorerToolbar>();
  }

  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const UiButton* button : bar->Buttons()) names.push_back(button->GetSceneObject().Name());
    return names;
  }

  static ScreenRect RectOf(const UiButton* button) {
    return button->GetSceneObject().GetComponent<UiRect>()->ScreenRectangle();
  }

  testing::TestWorld world;
  ExplorerToolbar* bar = nullptr;
};

// Buttons added later by other parts of the explorer land in their group's place.
TEST_F(ExplorerToolbarTest, ButtonsRunInTheOrderOfTheirGroupsThenAsAdded) {
  int clicks = 0;
  bar->Add(Group::Browser, "Bodies", "Bodies", [&clicks] { ++clicks; });
  bar->Add(Group::Flight, "FreeFlight", "Free flight", [] {});
  bar->Add(Group::Browser, "Moons", "Moons", [] {});
  bar->Add(Group::View, "Orbits", "Orbits", [] {});
  bar->Add(Group::View, "Labels", "Labels", [] {});
  EXPECT_EQ(Order(),
            (std::vector<std::string>{"Bodies", "Moons", "Orbits", "Labels", "FreeFlight"}));

  bar->Place(16.0f, 16.0f, true, 1000.0f, 600.0f);
  ASSERT_FALSE(bar->Folded());
  const std::vector<UiButton*> buttons = bar->Buttons();
  // Left to right, the last one at the right margin, all in one row at the top.
  for (size_t i = 0; i + 1 < buttons.size(); ++i) {
    EXPECT_LT(RectOf(buttons[i]).x + RectOf(buttons[i]).width, RectOf(buttons[i + 1]).x);
    EXPECT_EQ(RectOf(buttons[i]).y, RectOf(buttons[i + 1]).y);
  }
  EXPECT_FLOAT_EQ(RectOf(buttons.back()).x + RectOf(buttons.back()).width, 1280.0f - 16.0f);
  EXPECT_FLOAT_EQ(RectOf(buttons.back()).y + RectOf(buttons.back()).height, 720.0f - 16.0f);
  buttons.front()->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ExplorerToolbarTest, WhereTheRowDoesNotFitItFoldsIntoAListThatAChoiceCloses) {
  int opened = 0;
  bar->onOpen = [&opened] { ++opened; };
  for (const char* name : {"A", "B", "C", "D"}) bar->Add(Group::Browser, name, name, [] {});
  bar->Place(16.0f, 16.0f, true, bar->RowWidth() - 1.0f, 600.0f);
  ASSERT_TRUE(bar->Folded());
  EXPECT_FALSE(bar->Buttons().front()->GetSceneObject().ActiveSelf());
  bar->FoldButton()->Click();
  EXPECT_TRUE(bar->IsOpen());
  EXPECT_EQ(opened, 1);
  bar->Place(16.0f, 16.0f, true, bar->RowWidth() - 1.0f, 600.0f);
  // A column under the fold button, right-aligned with it.
  const ScreenRect fold = RectOf(bar->FoldButton());
  float above = fold.y;
  for (const UiButton* button : bar->Buttons()) {
    EXPECT_TRUE(button->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(RectOf(button).x + RectOf(button).width, fold.x + fold.width);
    EXPECT_LT(RectOf(button).y + RectOf(button).height, above);
    above = RectOf(button).y;
  }
  bar->Buttons()[2]->Click();
  EXPECT_FALSE(bar->IsOpen());
  EXPECT_FALSE(bar->Buttons()[2]->GetSceneObject().ActiveSelf());

  // Too low for one column: two side by side, read column by column from the left.
  bar->SetOpen(true);
  bar->Place(16.0f, 16.0f, true, bar->RowWidth() - 1.0f, 3.0f * (bar->buttonHeight + bar->gap));
  const std::vector<UiButton*> list = bar->Buttons();
  EXPECT_EQ(RectOf(list[0]).x, RectOf(list[1]).x);
  EXPECT_GT(RectOf(list[0]).y, RectOf(list[1]).y);
  EXPECT_LT(RectOf(list[1]).x + RectOf(list[1]).width, RectOf(list[2]).x);
  EXPECT_EQ(RectOf(list[2]).y, RectOf(list[0]).y);
}

}  // namespace
}  // namespace solar
