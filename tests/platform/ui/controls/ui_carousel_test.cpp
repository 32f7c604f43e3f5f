#include "platform/ui/controls/ui_carousel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui_fixture.h"

namespace solar {
namespace {

// A carousel 600 pixels wide at (100, 100) holding eight items of 150: four show at a time,
// so the item at the left edge goes from 0 to 4.
class CarouselTest : public ::testing::Test, public testing::UiFixture {
 protected:
  CarouselTest() : carousel(UiCarousel::Create(world.GetScene(), canvas, "Carousel")) {
    Place(carousel.GetSceneObject(), 100.0f, 100.0f, 600.0f, 200.0f);
    carousel.itemWidth = 150.0f;
    for (int i = 0; i < 8; ++i) {
      world.GetScene()
          .CreateObject("Item" + std::to_string(i), &carousel.content->GetSceneObject())
          .AddComponent<UiRect>();
    }
    world.Step(1);
  }

  // Presses at x, drags by the steps (pixels per frame), lets go, and lets the strip settle.
  void Swipe(int x, const std::vector<int>& steps) {
    std::string script;
    uint64_t frame = world.Frame() + 1;
    script += std::to_string(frame++) + " move " + std::to_string(x) + " 200\n";
    script += std::to_string(frame++) + " down\n";
    for (int step : steps) {
      x += step;
      script += std::to_string(frame++) + " move " + std::to_string(x) + " 200\n";
    }
    script += std::to_string(frame++) + " up\n";
    world.SetInput(script);
    world.Step(static_cast<int>(steps.size()) + 3 + 60);
  }

  float ItemX(int index) {
    return world.GetScene()
        .Find("Item" + std::to_string(index))
        ->GetComponent<UiRect>()
        ->ScreenRectangle()
        .x;
  }

  UiCarousel& carousel;
};

TEST_F(CarouselTest, RestsWithAnItemAtItsLeftEdge) {
  EXPECT_EQ(carousel.VisibleCount(), 4);
  EXPECT_EQ(carousel.LastIndex(), 4);
  EXPECT_FLOAT_EQ(ItemX(0), 100.0f);
  EXPECT_FLOAT_EQ(ItemX(3), 550.0f);
}

TEST_F(CarouselTest, ASlowDragSnapsToTheNearestItem) {
  // 200 pixels to the left, slowly: one item and a third, so one.
  Swipe(500, std::vector<int>(40, -5));
  EXPECT_EQ(carousel.CurrentIndex(), 1);
  EXPECT_FLOAT_EQ(carousel.Offset(), 150.0f);
  EXPECT_FLOAT_EQ(ItemX(1), 100.0f);
}

TEST_F(CarouselTest, AQuickSwipeCarriesOnAndTheEndsHold) {
  Swipe(600, {-60, -60, -60});
  EXPECT_GE(carousel.CurrentIndex(), 2) << "a flick goes further than the finger";
  Swipe(600, {-200, -200, -200, -200});
  EXPECT_EQ(carousel.CurrentIndex(), carousel.LastIndex());
  Swipe(200, {300, 300, 300, 300, 300});
  EXPECT_EQ(carousel.CurrentIndex(), 0);
  EXPECT_FLOAT_EQ(carousel.Offset(), 0.0f);
}

TEST_F(CarouselTest, ArrowsAndTheWheelStepOneItemAndTheArrowsTireAtTheEnds) {
  EXPECT_FALSE(carousel.previousButton->interactable);
  EXPECT_TRUE(carousel.nextButton->interactable);
  carousel.nextButton->Click();
  carousel.nextButton->Click();
  world.Step(60);
  EXPECT_EQ(carousel.CurrentIndex(), 2);
  EXPECT_FLOAT_EQ(carousel.Offset(), 300.0f);
  world.SetInput(std::to_string(world.Frame() + 1) + " move 300 200\n" +
                 std::to_string(world.Frame() + 2) + " wheel 1\n");
  world.Step(3);
  EXPECT_EQ(carousel.CurrentIndex(), 1) << "the wheel forward goes back";
  world.SetInput(std::to_string(world.Frame() + 1) + " key right down\n" +
                 std::to_string(world.Frame() + 2) + " key right up\n");
  world.Step(3);
  EXPECT_EQ(carousel.CurrentIndex(), 2) << "the Right arrow steps on";
  for (int i = 0; i < 10; ++i) carousel.nextButton->Click();
  world.Step(1);
  EXPECT_EQ(carousel.CurrentIndex(), 4);
  EXPECT_FALSE(carousel.nextButton->interactable);
}

TEST_F(CarouselTest, ADragItRefusesLeavesTheStripAlone) {
  carousel.acceptsDrag = [](Vec2 press) { return press.x > 400.0f; };
  Swipe(300, std::vector<int>(20, -10));
  EXPECT_EQ(carousel.CurrentIndex(), 0);
  EXPECT_FLOAT_EQ(carousel.Offset(), 0.0f);
  Swipe(600, std::vector<int>(20, -10));
  EXPECT_EQ(carousel.CurrentIndex(), 1);
}

TEST_F(CarouselTest, HiddenItemsLeaveNoGap) {
  world.GetScene().Find("Item1")->SetActive(false);
  world.Step(1);
  EXPECT_FLOAT_EQ(ItemX(2), 250.0f);
  EXPECT_EQ(carousel.LastIndex(), 3);
}

}  // namespace
}  // namespace solar
