/*
 * Checks how a pointer position counted from the window's top left corner becomes framebuffer
 * pixels counted from the bottom left.
 */
#include "platform/input/glfw_input_source.h"

#include <gtest/gtest.h>

#include <string>

namespace solar {
namespace {

struct PixelCase {
  const char* name;
  double x, y;
  int windowW, windowH, framebufferW, framebufferH;
  Vec2 expected;
};

class GlfwPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(GlfwPixels, WindowCoordinatesBecomeBottomLeftPixels) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(
      GlfwInputSource::ToPixels(c.x, c.y, c.windowW, c.windowH, c.framebufferW, c.framebufferH),
      c.expected);
}

// At double density 150 down is 300 pixels, and 1200 less 300 is 900. With a window of no size the
// scale acts as one, where a plain ratio would divide by zero, so y is 0 less 10.
INSTANTIATE_TEST_SUITE_P(
    Input, GlfwPixels,
    ::testing::Values(PixelCase{"TopLeftCorner", 0, 0, 800, 600, 800, 600, {0, 600}},
                      PixelCase{"BottomRight", 800, 600, 800, 600, 800, 600, {800, 0}},
                      PixelCase{"HighDensityDoubles", 100, 150, 800, 600, 1600, 1200, {200, 900}},
                      PixelCase{"MinimisedWindow", 10, 10, 0, 0, 0, 0, {10, -10}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
