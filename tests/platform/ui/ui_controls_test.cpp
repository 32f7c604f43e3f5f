#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "ui_fixture.h"

namespace solar {
namespace {

class UiControls : public ::testing::Test, public testing::UiFixture {
 protected:
  UiButton& AddButton(SceneObject& parent, float x, float y) {
    UiButton& button = UiButton::Create(world.GetScene(), parent, "Button");
    Place(button.GetSceneObject(), x, y, 100, 40);
    button.AddListener([this] { ++clicks; });
    return button;
  }

  UiSlider& AddSlider() {
    UiSlider& slider = UiSlider::Create(world.GetScene(), canvas, "Slider");
    Place(slider.GetSceneObject(), 100, 100, 200, 30);
    slider.onValueChanged.push_back([this](float v) { values.push_back(v); });
    return slider;
  }

  int clicks = 0;
  std::vector<float> values;
};

struct ClickCase {
  const char* name;
  const char* script;
  int clicks;
};

class ButtonClicks : public UiControls, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, ClickOnlyWhenPressedAndReleasedOnTheButton) {
  AddButton(canvas, 100, 100);
  world.SetInput(GetParam().script);
  world.Step(6);
  EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, ButtonClicks,
    ::testing::Values(
        ClickCase{"PressAndRelease", "1 move 150 120\n2 down\n3 up\n", 1},
        ClickCase{"WithinOneFrame", "1 move 150 120\n2 down\n2 up\n", 1},
        ClickCase{"SlideWithinTheButton", "1 move 110 120\n2 down\n3 move 190 120\n4 up\n", 1},
        ClickCase{"ReleasedOffTheButton", "1 move 150 120\n2 down\n3 move 400 400\n4 up\n", 0},
        ClickCase{"PressedElsewhere", "1 move 400 400\n2 down\n3 move 150 120\n4 up\n", 0},
        ClickCase{"TwoClicks", "1 move 150 120\n2 down\n3 up\n4 down\n5 up\n", 2},
        // Frames slower than the clicks: every press and release still counts.
        ClickCase{"NextPressInTheFrameOfTheRelease", "1 move 150 120\n2 down\n3 up\n3 down\n4 up\n",
                  2},
        ClickCase{"TwoClicksInOneFrame", "1 move 150 120\n2 down\n2 up\n2 down\n2 up\n", 2},
        ClickCase{"FingerTapInOneFrame", "1 touch 0 began 150 120\n1 touch 0 ended 150 120\n", 1},
        ClickCase{"FingerTap", "1 touch 0 began 150 120\n2 touch 0 ended 150 120\n", 1},
        ClickCase{"FingerLiftedOffTheButton",
                  "1 touch 0 began 150 120\n2 touch 0 moved 400 400\n3 touch 0 ended 400 400\n", 0},
        // The first finger is the pointer; a second one on the button is no press.
        ClickCase{"SecondFinger",
                  "1 touch 0 began 600 600\n2 touch 1 began 150 120\n3 touch 1 ended 150 120\n",
                  0}),
    [](const auto& row) { return std::string(row.param.name); });

// The button's picture after a pointer session, on a button at x 100 to 200, y 100 to 140.
struct LookCase {
  const char* name;
  const char* script;
  bool interactable;
  UiButton::Look look;
};

class ButtonLooks : public UiControls, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ButtonLooks, ThePictureShowsWhereThePointerIs) {
  UiButton& button = AddButton(canvas, 100, 100);
  UiImage& picture = button.GetSceneObject().AddComponent<UiImage>();
  button.targetGraphic = &picture;
  button.normalColor = {0.1f, 0.1f, 0.1f, 1.0f};
  button.highlightedColor = {0.2f, 0.2f, 0.2f, 1.0f};
  button.pressedColor = {0.3f, 0.3f, 0.3f, 1.0f};
  button.disabledColor = {0.4f, 0.4f, 0.4f, 0.5f};
  button.interactable = GetParam().interactable;
  world.SetInput(GetParam().script);
  world.Step(6);
  EXPECT_EQ(button.CurrentLook(), GetParam().look);
  const Color expected[] = {button.normalColor, button.highlightedColor, button.pressedColor,
                            button.disabledColor};
  EXPECT_EQ(picture.color, expected[static_cast<int>(GetParam().look)]);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, ButtonLooks,
    ::testing::Values(
        LookCase{"PointerElsewhere", "1 move 400 400\n", true, UiButton::Look::Normal},
        LookCase{"PointerOver", "1 move 150 120\n", true, UiButton::Look::Highlighted},
        LookCase{"PointerCameAndWent", "1 move 150 120\n3 move 400 400\n", true,
                 UiButton::Look::Normal},
        LookCase{"Held", "1 move 150 120\n2 down\n", true, UiButton::Look::Pressed},
        LookCase{"ReleasedOver", "1 move 150 120\n2 down\n3 up\n", true,
                 UiButton::Look::Highlighted},
        // Held but dragged off: it would not click, so it does not look pressed.
        LookCase{"HeldAndDraggedOff", "1 move 150 120\n2 down\n3 move 400 400\n", true,
                 UiButton::Look::Normal},
        LookCase{"FingerOnIt", "1 touch 0 began 150 120\n", true, UiButton::Look::Pressed},
        // A lifted finger points nowhere, so the button does not stay lit after a tap.
        LookCase{"FingerLifted", "1 touch 0 began 150 120\n2 touch 0 ended 150 120\n", true,
                 UiButton::Look::Normal},
        LookCase{"NotInteractable", "1 move 150 120\n2 down\n", false, UiButton::Look::Disabled}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(UiControls, OnlyTheFrontMostButtonUnderThePointerLightsUp) {
  UiButton& back = AddButton(canvas, 100, 100);
  UiButton& front = AddButton(canvas, 150, 100);
  world.SetInput("1 move 175 120\n3 move 120 120\n");
  world.Step(2);
  EXPECT_EQ(front.CurrentLook(), UiButton::Look::Highlighted);
  EXPECT_EQ(back.CurrentLook(), UiButton::Look::Normal);
  EXPECT_EQ(events->HoverTarget(), &front);
  world.Step(2);
  EXPECT_EQ(front.CurrentLook(), UiButton::Look::Normal);
  EXPECT_EQ(back.CurrentLook(), UiButton::Look::Highlighted);
}

TEST_F(UiControls, AButtonThatIsNotInteractableDoesNothing) {
  UiButton& button = AddButton(canvas, 100, 100);
  button.interactable = false;
  world.SetInput("1 move 150 120\n2 down\n3 up\n");
  world.Step(4);
  button.Click();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiControls, AFixedArgumentReachesTheCallback) {
  UiButton& button = UiButton::Create(world.GetScene(), canvas, "Tile");
  std::vector<std::string> picked;
  button.AddListener<std::string>([&](const std::string& name) { picked.push_back(name); }, "Mars");
  button.Click();
  EXPECT_EQ(picked, std::vector<std::string>{"Mars"});
}

TEST_F(UiControls, AButtonInAListDoesNotClickWhenTheListIsDragged) {
  UiScrollView& list = UiScrollView::Create(world.GetScene(), canvas, "List");
  Place(list.GetSceneObject(), 0, 0, 300, 300);
  list.layout = UiScrollView::Layout::None;
  list.content->sizeDelta.y = 600.0f;
  // 500 above the content's bottom edge, which hangs 300 below the screen: y 200 to 240.
  AddButton(list.content->GetSceneObject(), 0, 500);
  world.SetInput("1 move 50 220\n2 down\n3 move 50 250\n4 move 50 280\n5 up\n");
  world.Step(6);
  EXPECT_FLOAT_EQ(list.ScrollOffset(), 60.0f);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiControls, PressingTheSliderJumpsToThePointAndDraggingFollows) {
  UiSlider& slider = AddSlider();
  world.SetInput("1 move 150 110\n2 down\n3 move 250 110\n4 move 900 110\n5 up\n6 move 100 110\n");
  world.Step(2);
  EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
  world.Step(1);
  EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
  world.Step(3);
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(UiControls, TheSliderEndsReachTheEndValues) {
  UiSlider& slider = AddSlider();  // x 100 to 300
  slider.endInset = 20.0f;
  world.SetInput("1 move 150 110\n2 down\n3 move 110 110\n4 move 200 110\n5 move 295 110\n");
  world.Step(2);
  // Pressed at 150: 30 of the 160 between the insets.
  EXPECT_FLOAT_EQ(slider.Value(), 30.0f / 160.0f);
  const float expected[] = {0.0f, 0.5f, 1.0f};
  for (float value : expected) {
    world.Step(1);
    EXPECT_FLOAT_EQ(slider.Value(), value);
  }
}

TEST_F(UiControls, SliderKeepsItsRangeAndTellsOnlyChanges) {
  UiSlider& slider = AddSlider();
  slider.minValue = 2.0f;
  slider.maxValue = 6.0f;
  slider.wholeNumbers = true;
  const struct {
    float set, expected;
  } rows[] = {{3.4f, 3.0f}, {3.2f, 3.0f}, {10.0f, 6.0f}, {-1.0f, 2.0f}};
  for (const auto& row : rows) {
    slider.SetValue(row.set);
    EXPECT_EQ(slider.Value(), row.expected) << row.set;
  }
  EXPECT_EQ(values, (std::vector<float>{3.0f, 6.0f, 2.0f}));
  slider.SetValue(4.0f);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);
  EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, 0.5f);
  EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.5f);
}

}  // namespace
}  // namespace solar
