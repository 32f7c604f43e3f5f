/*
 * Checks how browser touch events reach a frame's input. ToPixels is tested alone over a table of
 * page points, while the other tests push events through Report, start a frame on the InputState,
 * hand the events over with ApplyTo and read Touches. The source holds reported events between
 * frames, and the InputState carries each finger's position and phase from one frame to the next.
 */
#include "platform/input/web_touch_source.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/input_state.h"

namespace solar {
namespace {

struct PixelCase {
  // Becomes the suffix of the generated test name, where GoogleTest takes only letters, digits and
  // underscores, and each row needs a different one.
  const char* name;
  WebTouchSource::PagePoint point;
  Vec2 expected;
};

class WebTouchPixelsTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(WebTouchPixelsTest, PagePointBecomesDrawingPixelFromTheBottomLeft) {
  // For HighDensityPhone, x is 195 * 1170 / 390 = 585 and y is (844 - 422) * 2532 / 844 = 1266,
  // since page y grows downward and drawing y upward.
  const Vec2 pixels = WebTouchSource::ToPixels(GetParam().point);
  EXPECT_FLOAT_EQ(pixels.x, GetParam().expected.x);
  EXPECT_FLOAT_EQ(pixels.y, GetParam().expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Points, WebTouchPixelsTest,
    ::testing::Values(PixelCase{"OnePixelPerCssPixel", {10, 20, 400, 300, 400, 300}, {10, 280}},
                      // A phone at three drawing pixels per CSS pixel.
                      PixelCase{"HighDensityPhone", {195, 422, 390, 844, 1170, 2532}, {585, 1266}},
                      PixelCase{"TopLeftCorner", {0, 0, 390, 844, 780, 1688}, {0, 1688}},
                      PixelCase{"BottomRightCorner", {390, 844, 390, 844, 780, 1688}, {780, 0}},
                      // A canvas whose CSS box has no size yet reads CSS pixels as drawing pixels.
                      PixelCase{"CanvasWithoutSize", {5, 5, 0, 0, 100, 50}, {5, 45}}),
    [](const auto& row) { return std::string(row.param.name); });

WebTouchSource::PagePoint At(double x, double y) {
  // A CSS box of 100 by 100 over a drawing of 200 by 200 doubles each distance, so At(10, 90)
  // lands on (20, 20).
  return {x, y, 100, 100, 200, 200};
}

TEST(WebTouchSourceTest, FingersQueueUntilTheFrameTakesThem) {
  WebTouchSource source;
  InputState state;
  source.Report(WebTouchSource::Phase::Began, 7, At(10, 90));
  EXPECT_TRUE(state.Touches().empty());

  state.BeginFrame();
  source.ApplyTo(state);
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].fingerId, 7);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(state.Touches()[0].position.x, 20.0f);
  EXPECT_FLOAT_EQ(state.Touches()[0].position.y, 20.0f);
  // A finger is a touch, never the mouse button.
  EXPECT_FALSE(state.ButtonPressed());
  EXPECT_FALSE(state.ButtonHeld());

  // Applied once: the next frame without events sees the finger resting.
  state.BeginFrame();
  source.ApplyTo(state);
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Stationary);
}

TEST(WebTouchSourceTest, TwoFingersMoveAndLiftApart) {
  WebTouchSource source;
  InputState state;
  source.Report(WebTouchSource::Phase::Began, 1, At(10, 50));
  source.Report(WebTouchSource::Phase::Began, 2, At(90, 50));
  state.BeginFrame();
  source.ApplyTo(state);

  // The fingers go from drawing x 20 and 180 to 0 and 200, hence the deltas of -20 and 20 below.
  source.Report(WebTouchSource::Phase::Moved, 1, At(0, 50));
  source.Report(WebTouchSource::Phase::Moved, 2, At(100, 50));
  state.BeginFrame();
  source.ApplyTo(state);
  ASSERT_EQ(state.Touches().size(), 2u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(state.Touches()[0].deltaPosition.x, -20.0f);
  EXPECT_FLOAT_EQ(state.Touches()[1].deltaPosition.x, 20.0f);

  source.Report(WebTouchSource::Phase::Ended, 1, At(0, 50));
  source.Report(WebTouchSource::Phase::Canceled, 2, At(100, 50));
  state.BeginFrame();
  source.ApplyTo(state);
  ASSERT_EQ(state.Touches().size(), 2u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(state.Touches()[1].phase, TouchPhase::Canceled);
  // Lifted and canceled fingers stay listed for the frame that reports them, and the next
  // BeginFrame drops them.
  state.BeginFrame();
  EXPECT_TRUE(state.Touches().empty());
}

}  // namespace
}  // namespace solar
