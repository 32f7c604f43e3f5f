/*
 * Feeds presses, pointer moves and touches into an InputState and checks what a reader sees frame
 * by frame. BeginFrame is the dividing line: events that come after it belong to the new frame,
 * and it drops the movement, wheel turns and new presses of the one before, while held keys and
 * the pointer's place carry over. Touches also step from phase to phase there. The last test reads
 * one shared state through Input's static calls.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace solar {
namespace {

TEST(InputState, AxesScalePointerPixelsAndWheelNotches) {
  InputState state;
  state.MovePointer({100, 50});
  // Closes off the jump to (100, 50), so the axes count from there: 50 pixels right give 5 and 5
  // down give -0.5, a tenth for each pixel, and three notches give 0.3.
  state.BeginFrame();
  state.MovePointer({130, 40});
  state.MovePointer({150, 45});
  state.TurnWheel(1);
  state.TurnWheel(2);
  EXPECT_FLOAT_EQ(state.Axis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(state.Axis("Mouse Y"), -0.5f);
  EXPECT_FLOAT_EQ(state.Axis("Mouse ScrollWheel"), 0.3f);
  EXPECT_EQ(state.Axis("Horizontal"), 0.0f);
  state.BeginFrame();
  EXPECT_EQ(state.Axis("Mouse X"), 0.0f);
  EXPECT_EQ(state.Axis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(state.PointerPosition(), Vec2(150, 45));
}

TEST(InputState, PressAndReleaseAreNewForOneFrameAndHeldBetween) {
  InputState state;
  state.PressButton();
  state.PressKey("w");
  EXPECT_TRUE(state.ButtonPressed());
  EXPECT_TRUE(state.KeyPressed("w"));
  state.BeginFrame();
  state.PressButton();  // a repeat of a held button is no new press
  state.PressKey("w");
  EXPECT_FALSE(state.ButtonPressed());
  EXPECT_FALSE(state.KeyPressed("w"));
  EXPECT_TRUE(state.ButtonHeld());
  EXPECT_TRUE(state.KeyHeld("w"));
  state.BeginFrame();
  state.ReleaseButton();
  state.ReleaseKey("w");
  EXPECT_TRUE(state.ButtonReleased());
  EXPECT_TRUE(state.KeyReleased("w"));
  EXPECT_FALSE(state.ButtonHeld());
  EXPECT_FALSE(state.KeyHeld("w"));
}

TEST(InputState, AClickBetweenTwoFramesIsSeenAsPressAndRelease) {
  InputState state;
  state.PressButton();
  state.ReleaseButton();
  EXPECT_TRUE(state.ButtonPressed());
  EXPECT_TRUE(state.ButtonReleased());
  EXPECT_FALSE(state.ButtonHeld());
}

TEST(InputState, ReleaseAllLetsGoOfKeysAndButton) {
  InputState state;
  state.PressButton();
  state.PressKey("a");
  state.PressKey("up");
  state.BeginFrame();
  // Counts as an ordinary release of what was held, so a reader waiting for one still sees it this
  // frame.
  state.ReleaseAll();
  EXPECT_TRUE(state.ButtonReleased());
  EXPECT_TRUE(state.KeyReleased("a"));
  EXPECT_TRUE(state.KeyReleased("up"));
  EXPECT_FALSE(state.KeyHeld("a"));
}

TEST(InputState, TouchesGoThroughTheirPhasesFrameByFrame) {
  InputState state;
  state.BeginTouch(7, {10, 10});
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(state.Touches()[0].deltaPosition, Vec2(0, 0));

  state.BeginFrame();
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Stationary);
  state.MoveTouch(7, {15, 12});
  state.MoveTouch(7, {20, 20});
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Moved);
  // Two moves in a frame add up: the delta runs from (10, 10), where the last frame left the
  // finger, to (20, 20).
  EXPECT_EQ(state.Touches()[0].deltaPosition, Vec2(10, 10));

  state.BeginFrame();
  state.EndTouch(7, {22, 20});
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(state.Touches()[0].deltaPosition, Vec2(2, 0));

  state.BeginFrame();
  EXPECT_TRUE(state.Touches().empty());
}

TEST(InputState, AFingerLiftedInTheFrameItTouchedEndsInTheNext) {
  InputState state;
  state.BeginTouch(1, {5, 5});
  state.EndTouch(1, {6, 5});
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Began);
  state.BeginFrame();
  // The lift was held back for a frame, so a reader that looks once a frame sees both phases. The
  // place of the lift comes with it.
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(state.Touches()[0].position, Vec2(6, 5));
  state.BeginFrame();
  EXPECT_TRUE(state.Touches().empty());
}

TEST(InputState, TwoTapsOfOneFingerInOneFrameAreTwoTaps) {
  // Frames slower than the taps: each one still begins and ends, one after the other.
  InputState state;
  state.BeginTouch(1, {5, 5});
  state.EndTouch(1, {5, 5});
  state.BeginTouch(1, {8, 8});
  state.EndTouch(1, {8, 8});
  std::vector<TouchPhase> phases;
  std::vector<Vec2> positions;
  // Four frames show the two taps and the fifth is empty. The second touch reuses the finger's id,
  // so it has to wait until the first has shown its end.
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_LE(state.Touches().size(), 1u);
    if (!state.Touches().empty()) {
      phases.push_back(state.Touches()[0].phase);
      positions.push_back(state.Touches()[0].position);
    }
    state.BeginFrame();
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended,
                                             TouchPhase::Began, TouchPhase::Ended}));
  EXPECT_EQ(positions, (std::vector<Vec2>{{5, 5}, {5, 5}, {8, 8}, {8, 8}}));
}

TEST(InputState, TheFirstFingerMovesThePointerButNotItsAxesNorTheButton) {
  InputState state;
  state.BeginTouch(1, {300, 200});
  state.BeginTouch(2, {900, 100});
  EXPECT_EQ(state.PointerPosition(), Vec2(300, 200));
  EXPECT_EQ(state.Axis("Mouse X"), 0.0f);
  EXPECT_FALSE(state.ButtonPressed());
  EXPECT_FALSE(state.ButtonHeld());
}

TEST(Input, ReadsTheSharedStateAndOnlyTheFirstButton) {
  // The state is shared by the whole process, so the test clears it before and after its own use.
  Input::Reset();
  Input::State().PressButton();
  Input::State().BeginTouch(3, {1, 2});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  // An index past the last touch yields a touch with id 0 rather than failing.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  Input::Reset();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace solar
