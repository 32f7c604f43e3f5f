#include "platform/ui/controls/ui_panel_controller.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/ui/ui_fixture.h"

namespace solar {
namespace {

class PanelControllerTest : public ::testing::Test, public testing::UiFixture {
 protected:
  UiPanelAnimator& AddPanel(const char* name) {
    SceneObject& object = Panel(name, canvas, 0.0f, 0.0f, 300.0f, 200.0f);
    UiPanelAnimator& panel = object.AddComponent<UiPanelAnimator>();
    panel.durationSeconds = 0.25f;
    panel.restPosition = {100.0f, 100.0f};
    return panel;
  }
  const std::vector<Transform*>& Order() { return canvas.GetTransform().Children(); }
};

TEST_F(PanelControllerTest, OpensItsFirstPanelAndSlidesItIn) {
  UiPanelAnimator& tips = AddPanel("Tips");
  auto& controller = canvas.AddComponent<UiPanelController>();
  controller.initiallyOpen = &tips;
  world.Step(1);
  EXPECT_TRUE(tips.open);
  EXPECT_EQ(controller.Current(), &tips);
  EXPECT_LT(tips.Progress(), 1.0f);
  world.Step(20);
  EXPECT_FLOAT_EQ(tips.Progress(), 1.0f);
  EXPECT_EQ(tips.GetSceneObject().GetComponent<UiRect>()->anchoredPosition, (Vec2{100.0f, 100.0f}));
}

TEST_F(PanelControllerTest, OpeningAnotherBringsItToTheFrontAndSwitchesTheOldOneOffWhenOut) {
  UiPanelAnimator& menu = AddPanel("Menu");
  UiPanelAnimator& options = AddPanel("Options");
  AddPanel("Other");
  auto& controller = canvas.AddComponent<UiPanelController>();
  controller.initiallyOpen = &options;
  world.Step(20);
  controller.OpenPanel(menu);
  EXPECT_EQ(Order().back(), &menu.GetTransform()) << "drawn last, on top";
  EXPECT_FALSE(options.open);
  world.Step(3);
  EXPECT_TRUE(options.GetSceneObject().ActiveSelf()) << "still sliding out";
  world.Step(20);
  EXPECT_FALSE(options.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(menu.GetSceneObject().ActiveSelf());
  // Opened again after being switched off, it slides in anew.
  controller.OpenPanel(options);
  world.Step(1);
  EXPECT_TRUE(options.GetSceneObject().ActiveSelf());
  EXPECT_LT(options.Progress(), 0.5f);
  controller.CloseCurrent();
  world.Step(20);
  EXPECT_EQ(controller.Current(), nullptr);
  EXPECT_FALSE(options.GetSceneObject().ActiveSelf());
}

TEST_F(PanelControllerTest, WithoutAFirstPanelNothingOpens) {
  UiPanelAnimator& menu = AddPanel("Menu");
  auto& controller = canvas.AddComponent<UiPanelController>();
  world.Step(5);
  EXPECT_EQ(controller.Current(), nullptr);
  EXPECT_FALSE(menu.open);
  controller.CloseCurrent();
  world.Step(1);
  EXPECT_TRUE(menu.GetSceneObject().ActiveSelf()) << "a panel never opened is left as it is";
}

}  // namespace
}  // namespace solar
