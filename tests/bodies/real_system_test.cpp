// The shipped description in the explorer's scene, run for a simulated year.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "bodies/asteroid_handler.h"
#include "bodies/planet_handler.h"
#include "bodies/shipped_system_fixture.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_text.h"
#include "scenes/main_scene.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

using testing::ReadFile;
using testing::TestWorld;

// False if one component is NaN or infinite. One bad step in the orbit arithmetic would show up
// here, since NaN spreads through later sums.
bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Degrees about the vertical from a to b, in the orbital plane.
float AngleAbout(Vec3 centre, Vec3 point) {
  // The height y is ignored and the result lies between -180 and 180, so two nearby directions can
  // differ by almost 360.
  return std::atan2(point.z - centre.z, point.x - centre.x) * 180.0f / std::numbers::pi_v<float>;
}

class RealSystemTest : public testing::ShippedSystemFixture {
 protected:
  void Load() { StepUntilWelcomed(); }
};

TEST_F(RealSystemTest, AYearKeepsEveryBodyFiniteTheMoonAtItsDistanceAndEarthOnItsOrbit) {
  // Body() goes through this pointer, so the test has to stop here if the fixture found no root.
  ASSERT_NE(system, nullptr);
  Load();
  ASSERT_EQ(system->Targets->Size(), 43u);
  PlanetHandler& sun = Body("Sun");
  PlanetHandler& earth = Body("Earth");
  PlanetHandler& moon = Body("Moon");
  ASSERT_EQ(Body("Main Belt").GetSceneObject().GetComponentsInChildren<AsteroidHandler>().size(),
            3000u);

  // One orbit of the Earth in 500 frames: 0.72 degrees a frame, the Moon round 13 times.
  constexpr int kFrames = 500;
  // Period is in days and may carry a sign; the absolute value keeps the clock running forwards.
  const float yearSeconds = std::abs(earth.Period) * 86400.0f;
  system->TimeCustomMultiplier = yearSeconds / (kFrames * TestWorld::kFrameTime);
  // The start is measured after one step at the new speed, so the 500 steps that follow span one
  // full orbit.
  world.Step();
  const float startAngle =
      AngleAbout(sun.GetTransform().Position(), earth.GetTransform().Position());
  const float moonDistance = moon.CurrentDistant();
  // The tolerance below is a thousandth of this distance and would be meaningless at zero.
  ASSERT_GT(moonDistance, 0.0f);

  for (int frame = 1; frame <= kFrames; ++frame) {
    world.Step();
    const Vec3 offset = moon.GetTransform().Position() - earth.GetTransform().Position();
    ASSERT_NEAR(offset.Length(), moonDistance, moonDistance * 1e-3f) << "frame " << frame;
  }
  const float endAngle = AngleAbout(sun.GetTransform().Position(), earth.GetTransform().Position());
  float difference = std::fmod(std::abs(endAngle - startAngle), 360.0f);
  // Takes the short way round: 179.8 and -179.9 differ by 359.7, which becomes 0.3. The limit of 1
  // degree is less than two frames of travel.
  difference = std::min(difference, 360.0f - difference);
  EXPECT_LT(difference, 1.0f) << "start " << startAngle << " end " << endAngle;

  for (PlanetHandler* body : system->GetSceneObject().GetComponentsInChildren<PlanetHandler>()) {
    EXPECT_TRUE(Finite(body->GetTransform().Position())) << body->Name;
    EXPECT_TRUE(Finite(body->GetTransform().WorldScale())) << body->Name;
  }
  // Stops at the first bad asteroid, where the loop over the bodies reports each one.
  for (AsteroidHandler* asteroid :
       system->GetSceneObject().GetComponentsInChildren<AsteroidHandler>()) {
    ASSERT_TRUE(Finite(asteroid->GetTransform().Position())) << asteroid->GetSceneObject().Name();
  }
}

}  // namespace
}  // namespace solar
