/*
 * Plays scripted mouse, touch and key input into a small scene and checks which actions the input
 * handler raises, in which order and for which object. The fixture subscribes to the handler's
 * action lists and writes every raise into one log, which is emptied before each frame, so a test
 * compares whole frames. Scripts number their frames from 1, and a test must run the frames before
 * the one it looks at. The later fixtures reuse the same scene for double clicks, keys and a phone
 * with touches.
 */
#include "input/input_handler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "support/scoped_phone.h"
#include "support/test_world.h"

namespace solar {
namespace {

using Log = std::vector<std::string>;
using Mode = InputHandler::RayCastModes;

// A camera at the origin looking along +z at a planet 20 units ahead (on the screen's centre,
// 640, 360), a button-sized panel at the bottom left of the screen, and the handler under test
// with every action list written into a log as "List:object" (or "List:-" for none).
class InputHandlerTest : public ::testing::Test {
 protected:
  // The positions in the tests depend on this layout: 640, 360 hits the planet, 100, 50 lies on
  // the panel, and 100, 300 hits neither. The camera and the canvas are handed to the handler
  // before the first frame runs.
  InputHandlerTest() {
    Scene& scene = world.GetScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    UiRect& panel = scene.CreateObject("Panel", &canvas).AddComponent<UiRect>();
    panel.Anchor({0.0f, 0.0f});
    panel.sizeDelta = {200.0f, 100.0f};
    panel.raycastTarget = true;

    planet = &scene.CreateObject("Planet");
    planet->GetTransform().SetPosition({0, 0, 20});
    planet->GetTransform().SetLocalScale({4, 4, 4});
    planet->AddComponent<SphereCollider>();
    planet->AddComponent<PhysicsBody>().FreezeAll();

    SceneObject& ship = scene.CreateObject("Ship");
    input = &ship.AddComponent<InputHandler>();
    input->InputCamera = &ship.AddComponent<Camera>();
    input->GraphicRaycasterObject = &canvas;
    // All lists share one log, so the expected logs also fix the order in which different lists
    // are raised within a frame.
    Subscribe("ClickDown", input->ClickDownAction);
    Subscribe("ClickUp", input->ClickUpAction);
    Subscribe("ClickSafe", input->ClickSafeAction);
    Subscribe("DoubleClickDown", input->DoubleClickDownAction);
    Subscribe("DoubleClickUp", input->DoubleClickUpAction);
    Subscribe("Zoom", input->ZoomAction);
    Subscribe("ChangeTarget", input->ChangeTargetAction);
    Subscribe("Move", input->MoveAction);
    Subscribe("Scroll", input->ScrollAction);
  }

  void Subscribe(const std::string& name, InputHandler::ActionList& list) {
    // The name is captured by copy because the callback outlives this call. The object may be
    // null, which is logged as "-".
    list.push_back([this, name](SceneObject* object) {
      log.push_back(name + ":" + (object != nullptr ? object->Name() : "-"));
    });
  }

  // Runs one frame and returns what it logged.
  Log Frame() {
    log.clear();
    world.Step();
    return log;
  }

  // Entry i holds script frame i + 1, so logs[0] belongs to frame 1.
  std::vector<Log> Frames(int count) {
    std::vector<Log> logs;
    for (int i = 0; i < count; ++i) logs.push_back(Frame());
    return logs;
  }

  testing::TestWorld world;
  // Both point to things created in the world's scene; the fixture does not delete them.
  SceneObject* planet = nullptr;
  InputHandler* input = nullptr;
  Log log;
};

// The target is reported once, when the pointer reaches the planet, and not again while it stays
// there. A press or release at rest raises no Move, and the unmoved release adds ClickSafe.
TEST_F(InputHandlerTest, AClickWithoutMovementIsSafeAndNamesTheObjectUnderThePointer) {
  world.SetInput("1 move 640 360\n2 down\n3 up\n");
  const std::vector<Log> logs = Frames(3);
  EXPECT_EQ(logs[0], (Log{"Move:Planet", "ChangeTarget:Planet"}));
  EXPECT_EQ(logs[1], (Log{"ClickDown:Planet"}));
  EXPECT_EQ(logs[2], (Log{"ClickUp:Planet", "ClickSafe:Planet"}));
  EXPECT_EQ(input->CurrentRayHitObject, planet);
}

// Frame 2 receives two full clicks but handles one; the second waits for frame 3, where it counts
// as a double click. Frame 4 is empty, so nothing is repeated.
TEST_F(InputHandlerTest, TwoClicksWithinOneSlowFrameAreTwoClicks) {
  world.SetInput("1 move 640 360\n2 down\n2 up\n2 down\n2 up\n");
  const std::vector<Log> logs = Frames(4);
  EXPECT_EQ(logs[1], (Log{"ClickDown:Planet", "ClickUp:Planet", "ClickSafe:Planet"}));
  EXPECT_EQ(logs[2], (Log{"ClickDown:Planet", "DoubleClickDown:Planet", "ClickUp:Planet",
                          "DoubleClickUp:Planet", "ClickSafe:Planet"}));
  EXPECT_EQ(logs[3], Log{});
}

TEST_F(InputHandlerTest, ADragMovesAndScrollsAndItsReleaseIsNoSafeClick) {
  world.SetInput("1 move 640 360\n2 down\n3 move 660 350\n4 up\n");
  Frames(2);
  EXPECT_EQ(Frame(), (Log{"Move:Planet", "Scroll:Planet"}));
  // The pointer went from 640, 360 to 660, 350; a tenth of the 20 and -10 pixels gives 2 and -1.
  EXPECT_FLOAT_EQ(input->HorizontalScroll, 2.0f);
  EXPECT_FLOAT_EQ(input->VerticalScroll, -1.0f);
  EXPECT_EQ(Frame(), (Log{"ClickUp:Planet"}));
}

TEST_F(InputHandlerTest, MovementWithoutTheButtonMovesButDoesNotScroll) {
  world.SetInput("1 move 100 300\n2 move 120 300\n");
  // The first frame takes the jump to the starting point, so the next one measures only the 20
  // pixels between the two moves.
  Frame();
  EXPECT_EQ(Frame(), (Log{"Move:-"}));
  EXPECT_FLOAT_EQ(input->HorizontalMove, 2.0f);
  EXPECT_FALSE(input->IsScroll());
}

// At 60 frames a second, 18 frames are 0.3 seconds and 36 are 0.6, so the double click window must
// end between them. A gap of 2 puts the second press in the frame right after the first release.
struct DoubleCase {
  const char* name;
  int gapFrames;  // between the two presses (and the two releases), at 60 frames a second
  bool isDouble;
};

class DoubleClicks : public InputHandlerTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleClicks, TwoPressesCloserThanTheWindowAreADoublePress) {
  const int gap = GetParam().gapFrames;
  world.SetInput("1 move 640 360\n2 down\n3 up\n" + std::to_string(2 + gap) + " down\n" +
                 std::to_string(3 + gap) + " up\n");
  // Runs up to the frame before the second press. With a gap of 18 the presses fall in frames 2
  // and 20, so 19 frames are run here and the next two hold the press and the release.
  Frames(1 + gap);
  const Log expectedDown = GetParam().isDouble ? Log{"ClickDown:Planet", "DoubleClickDown:Planet"}
                                               : Log{"ClickDown:Planet"};
  const Log expectedUp = GetParam().isDouble
                             ? Log{"ClickUp:Planet", "DoubleClickUp:Planet", "ClickSafe:Planet"}
                             : Log{"ClickUp:Planet", "ClickSafe:Planet"};
  EXPECT_EQ(Frame(), expectedDown);
  EXPECT_EQ(Frame(), expectedUp);
}

INSTANTIATE_TEST_SUITE_P(Input, DoubleClicks,
                         ::testing::Values(DoubleCase{"ThreeTenthsApart", 18, true},
                                           DoubleCase{"SixTenthsApart", 36, false},
                                           DoubleCase{"NextFrame", 2, true}),
                         [](const auto& row) { return std::string(row.param.name); });

// The presses are four frames apart. A double press does not end the series, so the third press is
// a double as well.
TEST_F(InputHandlerTest, TheFirstPressIsNeverDoubleAndAThirdQuickPressIsDoubleAgain) {
  world.SetInput("1 move 640 360\n2 down\n3 up\n6 down\n7 up\n10 down\n");
  std::vector<Log> logs = Frames(10);
  EXPECT_EQ(logs[1], (Log{"ClickDown:Planet"}));
  EXPECT_EQ(logs[5], (Log{"ClickDown:Planet", "DoubleClickDown:Planet"}));
  EXPECT_EQ(logs[9], (Log{"ClickDown:Planet", "DoubleClickDown:Planet"}));
}

// The press in frame 2 reports no object although the pointer is on the planet, because the cast
// waits for the release. One frame later the target is gone again, which raises ChangeTarget with
// none.
TEST_F(InputHandlerTest, CastingOnReleaseOnlySeesTheObjectInTheReleaseFrame) {
  input->RayCastMode = Mode::ClickUp;
  world.SetInput("1 move 640 360\n2 down\n3 up\n");
  const std::vector<Log> logs = Frames(4);
  EXPECT_EQ(logs[0], (Log{"Move:-"}));
  EXPECT_EQ(logs[1], (Log{"ClickDown:-"}));
  EXPECT_EQ(logs[2], (Log{"ClickUp:Planet", "ClickSafe:Planet", "ChangeTarget:Planet"}));
  EXPECT_EQ(logs[3], (Log{"ChangeTarget:-"}));
}

// The pointer starts on the panel, yet uiHit keeps its initial false because no cast updates it.
TEST_F(InputHandlerTest, DisabledCastsFindNothingAndKeepTheInterfaceFlag) {
  input->RayCastMode = Mode::Disabled;
  world.SetInput("1 move 100 50\n2 down\n3 up\n4 move 640 360\n");
  for (const Log& frame : Frames(4)) {
    for (const std::string& entry : frame) EXPECT_EQ(entry.find("ChangeTarget"), std::string::npos);
  }
  EXPECT_EQ(input->CurrentRayHitObject, nullptr);
  EXPECT_FALSE(input->uiHit);
}

TEST_F(InputHandlerTest, OverTheInterfaceNothingIsRaisedAndTheValuesReadZero) {
  world.SetInput("1 move 100 50\n2 down\n3 move 120 60\n3 wheel 1\n3 key up down\n4 up\n");
  for (const Log& frame : Frames(4)) EXPECT_TRUE(frame.empty());
  EXPECT_TRUE(input->IsUIHit());
  // Guards the call to front below, which needs at least one hit.
  ASSERT_FALSE(input->UIRaycastResult().empty());
  EXPECT_EQ(input->UIRaycastResult().front().object->Name(), "Panel");
  // Moves and turns the wheel once more on the panel, so the zeros below are checked in a frame
  // that does have input.
  world.SetInput("5 move 150 60\n5 wheel 1\n");
  Frame();
  EXPECT_EQ(input->HorizontalMove, 0.0f);
  EXPECT_EQ(input->VerticalMove, 0.0f);
  EXPECT_EQ(input->HorizontalScroll, 0.0f);
  EXPECT_EQ(input->VerticalScroll, 0.0f);
  EXPECT_EQ(input->Zoom, 0.0f);
}

// The flag still reports the panel, but it no longer blocks the raise. ChangeTarget is absent
// because there was no object before and there is none now.
TEST_F(InputHandlerTest, WithoutSafeModeTheInterfaceDoesNotHoldEventsBack) {
  input->UISafeMode = false;
  world.SetInput("1 move 100 50\n1 wheel 1\n");
  EXPECT_EQ(Frame(), (Log{"Move:-", "Zoom:-"}));
  EXPECT_TRUE(input->uiHit);
}

// The script starts at frame 2, since the test uses frame 1 to place the pointer. The three
// numbers are the expected HorizontalMove, VerticalMove and Zoom, and events is the full log of
// frame 2.
struct KeyCase {
  const char* name;
  const char* script;
  bool wasdMove, wasdScroll;
  float horizontal, vertical, zoom;
  Log events;
};

class Keys : public InputHandlerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, MoveScrollAndZoom) {
  const KeyCase& c = GetParam();
  input->WASDMove = c.wasdMove;
  input->WASDScroll = c.wasdScroll;
  // This point is off both the panel and the planet, so events are not held back and name no
  // object.
  world.SetInput(std::string("1 move 10 300\n") + c.script);
  Frame();
  EXPECT_EQ(Frame(), c.events);
  EXPECT_FLOAT_EQ(input->HorizontalMove, c.horizontal);
  EXPECT_FLOAT_EQ(input->VerticalMove, c.vertical);
  EXPECT_FLOAT_EQ(input->Zoom, c.zoom);
}

// Opposite keys add up to zero and raise nothing. With WASDMove off and WASDScroll on, the keys
// still raise Move as well as Scroll. The wheel replaces the arrows instead of adding to them: -3
// gives -0.3, not -0.2 with the arrow's 0.1.
INSTANTIATE_TEST_SUITE_P(
    Input, Keys,
    ::testing::Values(
        KeyCase{"WMovesWithoutScrolling", "2 key w down\n", true, false, 0, 1.5f, 0, {"Move:-"}},
        KeyCase{"WScrollsToo", "2 key w down\n", true, true, 0, 1.5f, 0, {"Move:-", "Scroll:-"}},
        KeyCase{"AAndDCancel", "2 key a down\n2 key d down\n", true, true, 0, 0, 0, {}},
        KeyCase{"SAndA",
                "2 key s down\n2 key a down\n",
                false,
                true,
                -1.5f,
                -1.5f,
                0,
                {"Move:-", "Scroll:-"}},
        KeyCase{"BothSwitchesOff", "2 key w down\n", false, false, 0, 0, 0, {}},
        KeyCase{"UpArrowZoomsIn", "2 key up down\n", true, true, 0, 0, 0.1f, {"Zoom:-"}},
        KeyCase{"DownArrowZoomsOut", "2 key down down\n", true, true, 0, 0, -0.1f, {"Zoom:-"}},
        KeyCase{"BothArrowsCancel", "2 key up down\n2 key down down\n", true, true, 0, 0, 0, {}},
        KeyCase{"TheWheelWinsOverTheArrows",
                "2 key up down\n2 wheel -3\n",
                true,
                true,
                0,
                0,
                -0.3f,
                {"Zoom:-"}}),
    [](const auto& row) { return std::string(row.param.name); });

// The planet was the last target, but once destroyed it equals no target, so finding nothing
// afterwards is not a change.
TEST_F(InputHandlerTest, ADestroyedObjectCountsAsNoneForTheChangeTest) {
  world.SetInput("1 move 640 360\n3 move 100 300\n");
  EXPECT_EQ(Frame(), (Log{"Move:Planet", "ChangeTarget:Planet"}));
  world.GetScene().Destroy(*planet);
  EXPECT_EQ(Frame(), Log{});
  EXPECT_EQ(Frame(), (Log{"Move:-"}));
}

// The exception reaches the caller of CallAction, and the callbacks behind the one that threw are
// not run.
TEST_F(InputHandlerTest, ACallbackThatThrowsEndsTheRaise) {
  InputHandler::ActionList list;
  Log calls;
  list.push_back([&](SceneObject*) { calls.push_back("first"); });
  list.push_back([](SceneObject*) { throw std::runtime_error("broken"); });
  list.push_back([&](SceneObject*) { calls.push_back("third"); });
  EXPECT_THROW(input->CallAction(list), std::runtime_error);
  EXPECT_EQ(calls, Log{"first"});
}

// The callback makes the list grow while it is being raised. Frame 1 must not call the new entry;
// frame 2 calls it once and adds another that waits in turn, so the count is 1 and not 2.
TEST_F(InputHandlerTest, ASubscriptionDuringARaiseWaitsForTheNextOne) {
  int added = 0;
  input->ZoomAction.push_back(
      [&](SceneObject*) { input->ZoomAction.push_back([&](SceneObject*) { ++added; }); });
  world.SetInput("1 move 640 360\n1 wheel 1\n2 wheel 1\n");
  Frame();
  EXPECT_EQ(added, 0);
  Frame();
  EXPECT_EQ(added, 1);
}

// Reads the handler's zoom from its own hooks, which run after the handler's.
class ZoomProbe : public Behaviour {
 public:
  explicit ZoomProbe(InputHandler& handler) : handler_(&handler) {}
  void Update() override { inUpdate = handler_->Zoom; }
  void LateUpdate() override { inLateUpdate = handler_->Zoom; }
  // Starts at -1, a value none of the checks expect, so a hook that did not run cannot pass for a
  // zoom of 0 or 0.1.
  float inUpdate = -1.0f;
  float inLateUpdate = -1.0f;

 private:
  InputHandler* handler_;
};

TEST_F(InputHandlerTest, LastUpdateModeProcessesOnlyInTheLateCall) {
  ZoomProbe& probe = world.GetScene().CreateObject("Probe").AddComponent<ZoomProbe>(*input);
  world.SetInput("1 move 640 360\n2 wheel 1\n4 wheel 1\n");
  Frames(2);
  EXPECT_FLOAT_EQ(probe.inUpdate, 0.1f);
  // A frame without the wheel brings Zoom back to 0. Without it, the check for 0 in frame 4 would
  // find the 0.1 left from frame 2.
  Frame();
  input->LastUpdateMode = true;
  Frame();
  EXPECT_FLOAT_EQ(probe.inUpdate, 0.0f);
  EXPECT_FLOAT_EQ(probe.inLateUpdate, 0.1f);
}

class PhoneInput : public InputHandlerTest {
 protected:
  // The phone member is built after the base fixture and before this body, so the size is set with
  // the phone already in place. On a screen 1000 wide the planet is at 500, 360.
  PhoneInput() { Screen::Set(1000, 720); }
  testing::ScopedPhone phone;
};

// The first contact raises no Move, even though the finger appears far from any earlier pointer
// position.
TEST_F(PhoneInput, ATapIsOnePressOneReleaseAndOneSafeClick) {
  world.SetInput("2 touch 0 began 500 360\n3 touch 0 ended 500 360\n");
  const std::vector<Log> logs = Frames(4);
  EXPECT_EQ(logs[0], Log{});
  EXPECT_EQ(logs[1], (Log{"ClickDown:Planet", "ChangeTarget:Planet"}));
  EXPECT_EQ(logs[2], (Log{"ClickUp:Planet", "ClickSafe:Planet"}));
  // No touch, no cast: the object under the finger is gone.
  EXPECT_EQ(logs[3], (Log{"ChangeTarget:-"}));
}

TEST_F(PhoneInput, AFingerDragScrollsWithThePhoneBoost) {
  world.SetInput("1 touch 0 began 500 360\n2 touch 0 moved 520 350\n3 touch 0 ended 520 350\n");
  Frame();
  EXPECT_EQ(Frame(), (Log{"Move:Planet", "Scroll:Planet"}));
  // The same 20 and -10 pixels gave 2 and -1 with the mouse, so a finger scrolls four times as
  // far.
  EXPECT_FLOAT_EQ(input->HorizontalScroll, 8.0f);
  EXPECT_FLOAT_EQ(input->VerticalScroll, -4.0f);
  EXPECT_EQ(Frame(), (Log{"ClickUp:Planet"}));
}

TEST_F(PhoneInput, SpreadingTwoFingersZoomsByTheScreenWidth) {
  world.SetInput(
      "1 touch 0 began 400 300\n1 touch 1 began 600 300\n"
      "2 touch 0 moved 350 300\n2 touch 1 moved 650 300\n");
  Frame();
  EXPECT_EQ(Frame(), (Log{"Zoom:-"}));
  // The distance between the fingers grows from 200 to 300 pixels. Those 100 pixels are a tenth of
  // the screen width and give a zoom of 0.04. With two fingers down, neither Move nor Scroll is
  // raised.
  EXPECT_FLOAT_EQ(input->Zoom, 0.04f);
}

// The finger leaves the panel in frame 2, and uiHit then keeps its last answer, even after the
// pointer move in frame 4.
TEST_F(PhoneInput, WithoutTouchesNoCastIsMadeAndTheInterfaceFlagStays) {
  world.SetInput("1 touch 0 began 100 50\n2 touch 0 ended 100 50\n4 move 640 360\n");
  Frames(2);
  EXPECT_TRUE(input->uiHit);
  Frames(3);
  EXPECT_TRUE(input->uiHit);
  EXPECT_EQ(input->CurrentRayHitObject, nullptr);
}

// The count of fingers falls from two to none in a single frame. If a hold were left over, the W
// key in frame 5 would raise Scroll besides Move, even with WASDScroll off.
TEST_F(PhoneInput, TwoFingersLiftedTogetherLeaveNothingHeld) {
  input->WASDScroll = false;
  world.SetInput(
      "1 touch 0 began 400 300\n2 touch 1 began 600 300\n"
      "3 touch 0 ended 400 300\n3 touch 1 ended 600 300\n5 key w down\n");
  Frames(4);
  // Keys scroll only while something holds the pointer.
  EXPECT_EQ(Frame(), (Log{"Move:-"}));
}

}  // namespace
}  // namespace solar
