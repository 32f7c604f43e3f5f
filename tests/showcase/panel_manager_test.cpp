#include "showcase/panel_manager.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "support/test_world.h"

namespace solar {
namespace {

TEST(PanelManager, CloseTipsHidesTheFirstPanelAtOnceAndIsHarmlessWithout) {
  testing::TestWorld world;
  SceneObject& canvas = world.GetScene().CreateObject("Canvas");
  SceneObject& other = world.GetScene().CreateObject("Other", &canvas);
  PanelManager& panels = canvas.AddComponent<PanelManager>();
  world.Step(1);
  panels.CloseTips();
  EXPECT_TRUE(other.ActiveSelf()) << "no first panel: nothing changes";

  SceneObject& tips = world.GetScene().CreateObject("Tips", &canvas);
  UiPanelAnimator& animator = tips.AddComponent<UiPanelAnimator>();
  panels.initiallyOpen = &animator;
  panels.OpenPanel(animator);
  world.Step(1);
  panels.CloseTips();
  EXPECT_FALSE(tips.ActiveSelf()) << "gone in the same frame, without sliding out";
  EXPECT_TRUE(other.ActiveSelf());
}

}  // namespace
}  // namespace solar
