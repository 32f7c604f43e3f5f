#include "showcase/move_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls/virtual_joystick.h"
#include "platform/ui/ui_rect.h"
#include "support/test_world.h"

namespace solar {
namespace {

struct ClampCase {
  const char* name;
  float angle;
  float min;
  float max;
  float expected;
};

class ClampAngleCases : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleCases, BringsBackOneTurnThenLimits) {
  const ClampCase& c = GetParam();
  EXPECT_FLOAT_EQ(MoveCamera::ClampAngle(c.angle, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Showcase, ClampAngleCases,
    ::testing::Values(ClampCase{"BelowMinusOneTurn", -370.0f, -60.0f, 90.0f, -10.0f},
                      ClampCase{"AboveOneTurn", 370.0f, -60.0f, 90.0f, 10.0f},
                      // Only one turn is taken back, however far the angle is.
                      ClampCase{"TwoTurnsDown", -720.0f, -1000.0f, 1000.0f, -360.0f},
                      ClampCase{"WithinTheLimits", 45.0f, -60.0f, 90.0f, 45.0f},
                      ClampCase{"AboveTheTop", 120.0f, -60.0f, 90.0f, 90.0f},
                      ClampCase{"BelowTheBottom", -75.0f, -60.0f, 90.0f, -60.0f}),
    [](const ::testing::TestParamInfo<ClampCase>& row) { return std::string(row.param.name); });

// A joystick pad 200 pixels across centred at (300, 300) on a one-to-one canvas, and a main
// camera that the look behaviour turns.
class MoveCameraTest : public ::testing::Test {
 protected:
  MoveCameraTest() {
    Scene& scene = world.GetScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    joystick = &VirtualJoystick::Create(scene, canvas, "Joystick");
    UiRect& pad = *joystick->GetSceneObject().GetComponent<UiRect>();
    pad.anchorMin = pad.anchorMax = pad.pivot = {0.0f, 0.0f};
    pad.anchoredPosition = {200.0f, 200.0f};
    pad.sizeDelta = {200.0f, 200.0f};
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    camera = &cameraObject.AddComponent<Camera>();
    camera->isMain = true;
    look = &scene.CreateObject("Look").AddComponent<MoveCamera>();
    look->Joystick = joystick;
  }

  // Holds the joystick fully deflected towards (dx, dy) from frame 1 on.
  void Hold(int dx, int dy) {
    world.SetInput("1 move 300 300\n1 down\n1 move " + std::to_string(300 + 100 * dx) + " " +
                   std::to_string(300 + 100 * dy) + "\n");
  }

  Quat CameraRotation() const { return camera->GetTransform().LocalRotation(); }

  testing::TestWorld world;
  VirtualJoystick* joystick = nullptr;
  Camera* camera = nullptr;
  MoveCamera* look = nullptr;
};

TEST_F(MoveCameraTest, HeldUpTheViewTiltsUpADegreeAFrameToItsLimit) {
  Hold(0, 1);
  world.Step(10);
  EXPECT_FLOAT_EQ(look->angleVector2.y, -10.0f);
  EXPECT_EQ(look->mainCamera, camera) << "the main camera is the default";
  // A negative pitch turns the view's forward upwards.
  EXPECT_NEAR((CameraRotation() * Vec3::Forward()).y, std::sin(10.0f * 3.14159265f / 180.0f),
              1e-4f);
  world.Step(70);
  EXPECT_FLOAT_EQ(look->angleVector2.y, -60.0f);
  EXPECT_FLOAT_EQ(look->angleVector2.x, 0.0f);
}

TEST_F(MoveCameraTest, HeldDownTheViewTiltsDownToNinetyDegrees) {
  Hold(0, -1);
  world.Step(45);
  EXPECT_FLOAT_EQ(look->angleVector2.y, 45.0f);
  world.Step(100);
  EXPECT_FLOAT_EQ(look->angleVector2.y, 90.0f);
  EXPECT_NEAR((CameraRotation() * Vec3::Forward()).y, -1.0f, 1e-4f);
}

TEST_F(MoveCameraTest, HeldRightTheTurnKeepsGrowingPastAFullTurn) {
  Hold(1, 0);
  world.Step(400);
  EXPECT_FLOAT_EQ(look->angleVector2.x, 400.0f);
  EXPECT_TRUE(CameraRotation() == Quat::Euler(0.0f, 40.0f, 0.0f));
}

TEST_F(MoveCameraTest, AReleasedJoystickLeavesTheCameraAsTheSceneTurnedIt) {
  world.SetInput("1 move 300 300\n1 down\n1 move 350 300\n5 up\n");
  world.Step(5);
  EXPECT_FLOAT_EQ(look->angleVector2.x, 2.0f) << "half deflection for frames 1 to 4";
  const Quat turned = Quat::Euler(10.0f, 20.0f, 30.0f);
  camera->GetTransform().SetLocalRotation(turned);
  world.Step(20);
  EXPECT_TRUE(CameraRotation() == turned);
  EXPECT_FLOAT_EQ(look->angleVector2.x, 2.0f);
}

}  // namespace
}  // namespace solar
