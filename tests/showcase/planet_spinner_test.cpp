#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/scene.h"
#include "platform/math/quat.h"
#include "showcase/planet_rotation.h"
#include "showcase/start_rotation.h"
#include "support/test_world.h"

namespace solar {
namespace {

void ExpectVector(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PlanetSpinnerTest : public ::testing::Test {
 protected:
  template <class Spinner>
  Spinner& AddPlanet(const std::string& name, Vec3 position, SceneObject* sun) {
    SceneObject& planet = world.GetScene().CreateObject(name);
    planet.GetTransform().SetLocalPosition(position);
    Spinner& spinner = planet.AddComponent<Spinner>();
    spinner.sun = sun;
    return spinner;
  }

  SceneObject& AddSun(Vec3 tiltDegrees) {
    SceneObject& sun = world.GetScene().CreateObject("Sun");
    sun.GetTransform().SetLocalRotation(Quat::Euler(tiltDegrees));
    return sun;
  }

  testing::TestWorld world;
};

struct SpinCase {
  const char* name;
  float degreesAfterTenFrames;
};

class SpinSense : public PlanetSpinnerTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinSense, VenusAloneTurnsTheOtherWay) {
  auto& rotation = AddPlanet<PlanetRotation>(GetParam().name, {}, nullptr);
  rotation.RotateSpeed = 3.0f;
  auto& start = AddPlanet<StartRotation>(GetParam().name, {}, nullptr);
  start.RotateSpeed = 3.0f;
  world.Step(10);
  const Quat expected = Quat::AngleAxis(GetParam().degreesAfterTenFrames, Vec3::Up());
  EXPECT_TRUE(rotation.GetTransform().Rotation() == expected);
  EXPECT_TRUE(start.GetTransform().Rotation() == expected);
  // Without a sun nothing travels.
  ExpectVector(rotation.GetTransform().Position(), {0.0f, 0.0f, 0.0f});
}

INSTANTIATE_TEST_SUITE_P(Showcase, SpinSense,
                         ::testing::Values(SpinCase{"Venus", 30.0f}, SpinCase{"Mars", -30.0f},
                                           SpinCase{"Neptune", -30.0f}),
                         [](const ::testing::TestParamInfo<SpinCase>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(PlanetSpinnerTest, PlanetsCircleTheSunAboutTheWorldsDownwardAxis) {
  SceneObject& sun = AddSun({0.0f, 0.0f, 0.0f});
  sun.GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
  auto& mars = AddPlanet<PlanetRotation>("Mars", {15.0f, 0.0f, 0.0f}, &sun);
  mars.OrbitalSpeed = 1.0f;
  auto& neptune = AddPlanet<PlanetRotation>("Neptune", {15.0f, 0.0f, 0.0f}, &sun);
  neptune.OrbitalSpeed = 1.0f;
  world.Step(90);
  // A quarter turn about -y takes +x to +z; an untilted sun sends Neptune the same way.
  ExpectVector(mars.GetTransform().Position(), {5.0f, 0.0f, 10.0f}, 1e-3f);
  ExpectVector(neptune.GetTransform().Position(), {5.0f, 0.0f, 10.0f}, 1e-3f);
}

TEST_F(PlanetSpinnerTest, ATiltedSunTiltsOnlyNeptunesOrbitAndEveryStartRotation) {
  // The sun's up axis lies along -x: orbits about it leave the horizontal plane.
  SceneObject& sun = AddSun({0.0f, 0.0f, 90.0f});
  auto& mars = AddPlanet<PlanetRotation>("Mars", {0.0f, 0.0f, 10.0f}, &sun);
  auto& neptune = AddPlanet<PlanetRotation>("Neptune", {0.0f, 0.0f, 10.0f}, &sun);
  auto& start = AddPlanet<StartRotation>("Mars", {0.0f, 0.0f, 10.0f}, &sun);
  for (PlanetSpinner* spinner :
       {static_cast<PlanetSpinner*>(&mars), static_cast<PlanetSpinner*>(&neptune),
        static_cast<PlanetSpinner*>(&start)}) {
    spinner->OrbitalSpeed = 1.0f;
  }
  world.Step(90);
  ExpectVector(mars.GetTransform().Position(), {-10.0f, 0.0f, 0.0f}, 1e-3f);
  const Vec3 up = sun.GetTransform().Up();
  const Vec3 expected = Quat::AngleAxis(90.0f, -up) * Vec3{0.0f, 0.0f, 10.0f};
  EXPECT_GT(std::abs(expected.y), 9.0f) << "the check needs an orbit out of the plane";
  ExpectVector(neptune.GetTransform().Position(), expected, 1e-3f);
  ExpectVector(start.GetTransform().Position(), expected, 1e-3f);
}

}  // namespace
}  // namespace solar
