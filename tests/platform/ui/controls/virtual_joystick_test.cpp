#include "platform/ui/controls/virtual_joystick.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_raycaster.h"

namespace solar {
namespace {

// A pad 200 pixels across with its centre at (300, 300); the knob may travel 80 pixels.
class VirtualJoystickTest : public ::testing::Test, public testing::UiFixture {
 protected:
  VirtualJoystickTest() {
    canvas.AddComponent<UiRaycaster>();
    joystick = &VirtualJoystick::Create(world.GetScene(), canvas, "Joystick");
    Place(joystick->GetSceneObject(), 200, 200, 200, 200);
    joystick->handleRange = 0.8f;
  }

  Vec2 Knob() const { return joystick->knob->ScreenRectangle().Center() - Vec2{300.0f, 300.0f}; }

  void ExpectInput(Vec2 expected, const std::string& when) const {
    EXPECT_NEAR(joystick->InputVector().x, expected.x, 1e-4f) << when;
    EXPECT_NEAR(joystick->InputVector().y, expected.y, 1e-4f) << when;
  }

  VirtualJoystick* joystick = nullptr;
};

TEST_F(VirtualJoystickTest, TheKnobFollowsTheMouseWithinItsTravelAndReturnsWhenLetGo) {
  world.SetInput("1 move 300 300\n2 down\n3 move 340 270\n5 move 600 300\n7 up\n");
  world.Step(1);
  ExpectInput({0.0f, 0.0f}, "before the press");
  world.Step(2);
  ExpectInput({0.5f, -0.375f}, "half way right, a little down");
  EXPECT_TRUE(joystick->IsHeld());
  world.Step(2);
  // Far outside the pad the deflection is full, in the pointer's direction.
  ExpectInput({1.0f, 0.0f}, "dragged off the pad");
  EXPECT_NEAR(Knob().x, 80.0f, 0.5f);
  EXPECT_NEAR(Knob().y, 0.0f, 0.5f);
  world.Step(2);
  ExpectInput({0.0f, 0.0f}, "let go");
  EXPECT_FALSE(joystick->IsHeld());
  EXPECT_NEAR(Knob().Length(), 0.0f, 0.5f);
}

struct MissCase {
  const char* name;
  const char* script;
};

class JoystickMisses : public VirtualJoystickTest,
                       public ::testing::WithParamInterface<MissCase> {};

TEST_P(JoystickMisses, APressThatDoesNotBeginOnThePadLeavesItAlone) {
  // A button-sized element of the interface over the pad's top right corner.
  Panel("Cover", canvas, 330, 330, 60, 60);
  world.SetInput(GetParam().script);
  world.Step(4);
  ExpectInput({0.0f, 0.0f}, GetParam().name);
  EXPECT_FALSE(joystick->IsHeld());
}

INSTANTIATE_TEST_SUITE_P(
    Ui, JoystickMisses,
    ::testing::Values(
        // Inside the pad's square but outside its disc.
        MissCase{"PadCorner", "1 move 210 210\n2 down\n3 move 300 350\n"},
        MissCase{"DraggedOntoThePad", "1 move 500 500\n2 down\n3 move 300 350\n"},
        MissCase{"UnderAnotherElement", "1 move 345 345\n2 down\n3 move 300 350\n"},
        MissCase{"FingerFromElsewhere", "1 touch 0 began 500 500\n3 touch 0 moved 300 350\n"}),
    [](const ::testing::TestParamInfo<MissCase>& row) { return std::string(row.param.name); });

TEST_F(VirtualJoystickTest, OnlyTheFingerThatBeganOnThePadMovesIt) {
  world.SetInput(
      "1 touch 3 began 900 500\n"
      "2 touch 5 began 300 300\n"
      "3 touch 5 moved 300 380\n"
      "4 touch 3 moved 260 300\n"
      "5 touch 3 ended 260 300\n"
      "7 touch 5 ended 300 380\n");
  world.Step(3);
  ExpectInput({0.0f, 1.0f}, "the pad's finger pushed up");
  world.Step(1);
  ExpectInput({0.0f, 1.0f}, "another finger crossing the pad");
  world.Step(2);
  ExpectInput({0.0f, 1.0f}, "the other finger lifted");
  EXPECT_TRUE(joystick->IsHeld());
  world.Step(1);
  ExpectInput({0.0f, 0.0f}, "the pad's finger lifted");
}

TEST_F(VirtualJoystickTest, ADeadZoneKeepsSmallDeflectionsAtZero) {
  joystick->deadZone = 0.2f;
  world.SetInput("1 move 300 300\n2 down\n3 move 310 300\n4 move 340 300\n");
  world.Step(3);
  ExpectInput({0.0f, 0.0f}, "an eighth of the way");
  world.Step(1);
  ExpectInput({0.5f, 0.0f}, "half way");
}

}  // namespace
}  // namespace solar
