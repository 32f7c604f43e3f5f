/*
 * Checks a camera's mapping between world space and the screen, comparing its results with
 * geometry worked out in the tests. The parameterized cases take a world point to the screen and
 * back, then check that the ray through the same pixel meets it. The other tests pin the centre,
 * the edges of the view, the sign of depth and the size taken from a render texture. Screen is
 * global state, so the fixture sets it before a test and puts another size back afterwards.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/render/render_texture.h"
#include "platform/resources/resource_store.h"

namespace solar {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

class CameraTest : public ::testing::Test {
 protected:
  // Twice as wide as high, so that swapping width and height or forgetting the aspect changes the
  // expected numbers.
  void SetUp() override { Screen::Set(800, 400); }
  void TearDown() override { Screen::Set(1280, 720); }

  Camera& MakeCamera(Vec3 position, Quat rotation, float fov = 60.0f) {
    SceneObject& object = runtime_.GetScene().CreateObject("Camera");
    object.GetTransform().SetPositionAndRotation(position, rotation);
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = fov;
    camera.nearClip = 0.5f;
    camera.farClip = 5000.0f;
    return camera;
  }

  ResourceStore resources_{std::filesystem::path()};
  // Takes resources_, so it must stay declared after it: members are built in this order and
  // destroyed in reverse.
  Runtime runtime_{resources_};
};

struct ProjectionCase {
  std::string name;
  Vec3 position;
  Vec3 euler;
  Vec3 world;
};

class CameraProjectionTest : public CameraTest,
                             public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjectionTest, ScreenPointAndDistanceLeadBackToTheWorldPoint) {
  const ProjectionCase& c = GetParam();
  Camera& camera = MakeCamera(c.position, Quat::Euler(c.euler));
  const Vec3 screen = camera.WorldToScreenPoint(c.world);
  // z is the depth along the forward axis, not the straight distance. Looking down from height 80
  // at (7, 0, 3) it is 80, while the straight distance is about 80.36.
  EXPECT_NEAR(screen.z, Dot(c.world - c.position, camera.GetTransform().Forward()), 1e-3f);
  const Vec3 back = camera.ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, c.world.x, 2e-3f);
  EXPECT_NEAR(back.y, c.world.y, 2e-3f);
  EXPECT_NEAR(back.z, c.world.z, 2e-3f);
  // The ray through that screen point passes through the world point.
  const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
  const Vec3 toPoint = c.world - ray.origin;
  // Taking away the part along the ray leaves the perpendicular offset. This holds only for a
  // direction of unit length.
  const Vec3 offRay = toPoint - ray.direction * Dot(toPoint, ray.direction);
  EXPECT_LT(offRay.Length(), 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraProjectionTest,
    ::testing::Values(ProjectionCase{"AheadFromOrigin", {0, 0, 0}, {0, 0, 0}, {0.5f, -0.2f, 10}},
                      ProjectionCase{"TurnedAndMoved", {5, 2, -3}, {20, 45, 0}, {12, 1, 4}},
                      ProjectionCase{"LookingDownAtAPlane", {0, 80, 0}, {90, 0, 0}, {7, 0, 3}},
                      ProjectionCase{"Rolled", {1, 1, 1}, {0, 0, 30}, {2, 3, 20}}),
    [](const auto& row) { return row.param.name; });

TEST_F(CameraTest, ForwardLandsMidScreenAndTheTopEdgeIsHalfTheFieldOfViewUp) {
  Camera& camera = MakeCamera({0, 0, 0}, Quat::Identity(), 60.0f);
  const Vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 200.0f, 1e-3f);
  const Vec3 top = camera.WorldToScreenPoint({0, 10 * std::tan(30 * kDegrees), 10});
  // At depth 10 half of the 60 degrees reaches 10 * tan(30), about 5.77 up. That is y = 400, so
  // screen y grows upwards from the bottom.
  EXPECT_NEAR(top.y, 400.0f, 1e-2f);
  // Right is +x on screen; the aspect widens the horizontal view.
  const Vec3 right = camera.WorldToScreenPoint({2 * 10 * std::tan(30 * kDegrees), 0, 10});
  EXPECT_NEAR(right.x, 800.0f, 1e-2f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}).z, 0.0f);
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardDirection) {
  Camera& camera = MakeCamera({3, 4, 5}, Quat::Euler(10, 70, 0));
  const Ray ray = camera.ScreenPointToRay({400, 200});
  EXPECT_NEAR(Dot(ray.direction, camera.GetTransform().Forward()), 1.0f, 1e-5f);
  // The dot product alone could be 1 for a longer, tilted direction; with unit length as well,
  // only forward fits.
  EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ARenderTextureCameraMeasuresItsTarget) {
  Camera& camera = MakeCamera({0, 0, 0}, Quat::Identity());
  RenderTexture target("Preview");
  camera.targetTexture = &target;
  // The target, given only a name, is 256 pixels wide and square. The centre is then (128, 128)
  // instead of the screen's (400, 200).
  EXPECT_EQ(camera.PixelWidth(), 256);
  EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
  const Vec3 centre = camera.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 128.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 128.0f, 1e-3f);
}

}  // namespace
}  // namespace solar
