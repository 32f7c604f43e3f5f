// Spin and orbit of a body, frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bodies/planet_handler.h"
#include "platform/core/scene.h"
#include "platform/math/quat.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

using testing::TestWorld;

// With the clock at one simulated day per real second, a period of one day is one turn per
// second: 6 degrees in a frame of 1/60 s.
constexpr float kDayPerSecond = 86400.0f;

// The tolerance is absolute and applies to each component by itself, so tests at larger distances
// have to pass a larger one.
void ExpectNearVector(Vec3 actual, Vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// The absolute value is there because q and -q are the same rotation. For unit quaternions the dot
// product is the cosine of half the angle between them, so 0.99999 lets through a difference of
// about half a degree.
void ExpectSameRotation(Quat actual, Quat expected) {
  EXPECT_GT(std::abs(Dot(actual, expected)), 0.99999f)
      << "actual " << actual.x << ',' << actual.y << ',' << actual.z << ',' << actual.w
      << " expected " << expected.x << ',' << expected.y << ',' << expected.z << ',' << expected.w;
}

class MotionTest : public ::testing::Test {
 protected:
  // By the time this body runs, world and root are already built by their member initializers,
  // which AddBody relies on. The sun is added last, after the root has its clock and position.
  MotionTest() {
    root.AnimationEnabled = true;
    root.TimeCustomMultiplier = kDayPerSecond;
    // The sun sits on the root's centre, wherever the root is.
    root.GetTransform().SetPosition(Vec3(100.0f, 5.0f, -20.0f));
    sun = &AddBody("Sun", "");
  }

  // A built body orbiting the named body (the root when empty).
  PlanetHandler& AddBody(const std::string& name, const std::string& parent) {
    // The object is created under the root whatever its parent is; the body to orbit is given by
    // name, through ParentName.
    SceneObject& object = world.GetScene().CreateObject(name, &root.GetSceneObject());
    auto& body = object.AddComponent<PlanetHandler>();
    body.Name = name;
    body.ParentName = parent;
    body.Radius = 1.0f;
    // Name, ParentName and Radius are set before the reset, and the root refreshes its targets
    // last, when the new body is complete. Fields that a test changes afterwards show in the
    // transform only after a frame, or for the size after another reset.
    body.ResetPlanet();
    root.RefreshTargetObjects();
    return body;
  }
  // A fresh body under the sun, Direction along +x at distance 10, orbit in the xz plane.
  PlanetHandler& AddPlanet(const std::string& name = "Planet") {
    // The orbit axis is PeriodDirection x Direction, here (0, 0, 1) x (1, 0, 0) = (0, 1, 0), so a
    // positive period turns the body from +x towards -z.
    PlanetHandler& body = AddBody(name, "Sun");
    body.Direction = Vec3(1.0f, 0.0f, 0.0f);
    body.PeriodDirection = Vec3(0.0f, 0.0f, 1.0f);
    body.Distant = 10.0f;
    return body;
  }
  // Read afresh at each call, because some tests move the root, and the sun with it, between
  // frames.
  Vec3 SunPosition() const { return sun->GetTransform().Position(); }

  TestWorld world;
  // This refers to an object made by world, so it must stay declared after it: members are
  // initialized in order of declaration.
  SolarSystemHandler& root = world.AddSystemRoot(false);
  PlanetHandler* sun = nullptr;
};

// ---- The angles ----

struct AngleRow {
  const char* name;
  float rotation;  // days
  float period;    // days
  float timeMultiplier;
  float frameTime;  // seconds; 0: the world's fixed frame
  int frames;
  // Both expected angles are in degrees, after wrapping, and keep the sign of their period.
  float spin;
  float orbit;
};

class AngleStepTest : public MotionTest, public ::testing::WithParamInterface<AngleRow> {};

TEST_P(AngleStepTest, AccumulatesAndWrapsTheAngles) {
  const AngleRow& row = GetParam();
  root.TimeCustomMultiplier = row.timeMultiplier;
  PlanetHandler& body = AddPlanet();
  body.AxialTilt = Vec3(0.0f, 0.0f, 10.0f);
  body.Rotation = row.rotation;
  body.Period = row.period;
  for (int i = 0; i < row.frames; ++i) {
    world.GetRuntime().Frame(row.frameTime > 0.0f ? row.frameTime : TestWorld::kFrameTime);
  }
  EXPECT_NEAR(body.SpinAngle(), row.spin, 1e-3f);
  EXPECT_NEAR(body.OrbitAngle(), row.orbit, 1e-3f);
  // The counter goes up once per frame even when the clock is stopped and no angle changes, as the
  // stopped_clock row shows with ten frames.
  EXPECT_EQ(body.counter, static_cast<float>(row.frames));
}

// As a period this gives one turn per second when the multiplier is 1, so rows with a slow clock
// still make steps large enough to measure: 6 degrees a frame at 1, 3 degrees at 0.5.
constexpr float kSecond = 1.0f / kDayPerSecond;  // one second, in days

// At one turn per second a frame of 361/360 s is a step of 361 degrees and wraps to 1, while 1810
// degrees loses five turns and leaves 10. A step of exactly 360 stays, so the wrap starts only
// beyond a full turn. In half_speed_clock two steps of 3 degrees give a spin of 6 and no orbit; at
// a multiplier of exactly 1 the orbit moves again.
const AngleRow kAngleRows[] = {
    {"spin_one_day", 1.0f, 0.0f, kDayPerSecond, 0.0f, 1, 6.0f, 0.0f},
    {"spin_accumulates", 1.0f, 0.0f, kDayPerSecond, 0.0f, 5, 30.0f, 0.0f},
    {"spin_backwards", -1.0f, 0.0f, kDayPerSecond, 0.0f, 5, -30.0f, 0.0f},
    {"orbit_two_days", 0.0f, 2.0f, kDayPerSecond, 0.0f, 4, 0.0f, 12.0f},
    {"orbit_backwards", 0.0f, -2.0f, kDayPerSecond, 0.0f, 4, 0.0f, -12.0f},
    {"both_at_once", 1.0f, 4.0f, kDayPerSecond, 0.0f, 2, 12.0f, 3.0f},
    {"spin_wraps_361_to_1", 1.0f, 0.0f, kDayPerSecond, 361.0f / 360.0f, 1, 1.0f, 0.0f},
    {"spin_wraps_minus_361_to_minus_1", -1.0f, 0.0f, kDayPerSecond, 361.0f / 360.0f, 1, -1.0f,
     0.0f},
    {"spin_exactly_360_is_kept", 1.0f, 0.0f, kDayPerSecond, 1.0f, 1, 360.0f, 0.0f},
    // A step of many turns (a period of a tiny fraction of a day) still leaves less than a turn.
    {"wrap_takes_every_whole_turn", 1.0f, 0.0f, kDayPerSecond, 1810.0f / 360.0f, 1, 10.0f, 0.0f},
    {"orbit_wrap_takes_every_whole_turn", 0.0f, -1.0f, kDayPerSecond, 1810.0f / 360.0f, 1, 0.0f,
     -10.0f},
    {"orbit_wraps_361_to_1", 0.0f, 1.0f, kDayPerSecond, 361.0f / 360.0f, 1, 0.0f, 1.0f},
    {"orbit_wraps_minus_361_to_minus_1", 0.0f, -1.0f, kDayPerSecond, 361.0f / 360.0f, 1, 0.0f,
     -1.0f},
    {"stopped_clock", 1.0f, 1.0f, 0.0f, 0.0f, 10, 0.0f, 0.0f},
    // Below one the body still spins, slowly, but makes no orbital progress.
    {"half_speed_clock", kSecond, kSecond, 0.5f, 0.0f, 2, 6.0f, 0.0f},
    {"clock_at_one", kSecond, kSecond, 1.0f, 0.0f, 2, 12.0f, 12.0f},
};

INSTANTIATE_TEST_SUITE_P(Rows, AngleStepTest, ::testing::ValuesIn(kAngleRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MotionTest, ZeroRotationPutsTheSpinBackToNothingAtOnce) {
  PlanetHandler& body = AddPlanet();
  body.AxialTilt = Vec3(0.0f, 0.0f, 20.0f);
  body.Rotation = 1.0f;
  world.Step(3);
  ASSERT_NEAR(body.SpinAngle(), 18.0f, 1e-3f);
  body.Rotation = 0.0f;
  world.Step();
  // A rotation of zero means no spin at all, not a step of zero: the 18 degrees gathered over
  // three frames are dropped, and only the tilt is left in the orientation.
  EXPECT_EQ(body.SpinAngle(), 0.0f);
  ExpectSameRotation(body.GetTransform().Rotation(), Quat::Euler(0.0f, 0.0f, 20.0f));
}

// A slow clock stops the orbital progress; the body stays where the orbit brought it.
TEST_F(MotionTest, ASlowOrStoppedClockKeepsTheOrbitWhereItIsRelativeToTheParent) {
  for (float slow : {0.0f, 0.5f}) {
    SCOPED_TRACE(slow);
    root.TimeCustomMultiplier = kDayPerSecond;
    PlanetHandler& body = AddPlanet();
    body.AxialTilt = Vec3(0.0f, 0.0f, 20.0f);
    body.Rotation = 1.0f;
    body.Period = 3.0f;
    world.Step(5);
    const float orbit = body.OrbitAngle();
    // Five frames at a period of three days make 10 degrees of orbit. It must not be zero, or a
    // body that fell back to its starting point would look the same as one that stayed.
    ASSERT_NE(orbit, 0.0f);
    const Vec3 offset = body.GetTransform().Position() - SunPosition();
    root.TimeCustomMultiplier = slow;
    root.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 7.0f));
    const float spin = body.SpinAngle();
    world.Step(5);
    EXPECT_EQ(body.OrbitAngle(), orbit);
    // Only a stopped clock freezes the spin. At 0.5 the spin still creeps on while the orbit
    // stands, so its exact value is not compared there.
    if (slow == 0.0f) {
      EXPECT_EQ(body.SpinAngle(), spin);
    }
    ExpectNearVector(body.GetTransform().Position() - SunPosition(), offset, 1e-4f);
  }
}

// ---- With the date ----

// A body without a sky theory runs with the date: backwards when the clock does, and only for
// the part of a frame the clock ran before it stopped at an end of its range.
struct ClockRow {
  const char* name;
  double startDays;  // from the first or the last day of the range, as fromLast says
  bool fromLast;
  bool backwards;
  float spin;  // after 5 frames of 6 degrees' spin and 3 degrees' orbit each
  float orbit;
};

class ClockDirectionTest : public MotionTest, public ::testing::WithParamInterface<ClockRow> {};

TEST_P(ClockDirectionTest, SpinAndOrbitFollowTheDate) {
  const ClockRow& row = GetParam();
  PlanetHandler& body = AddPlanet();
  body.AxialTilt = Vec3(0.0f, 0.0f, 10.0f);
  body.Rotation = 1.0f;
  body.Period = 2.0f;
  root.Clock.Set(row.fromLast ? SkyClock::kLast - row.startDays : SkyClock::kFirst + row.startDays);
  root.Clock.SetBackwards(row.backwards);
  world.Step(5);
  EXPECT_NEAR(body.SpinAngle(), row.spin, 1e-3f);
  EXPECT_NEAR(body.OrbitAngle(), row.orbit, 1e-3f);
}

constexpr double kFrameDays = TestWorld::kFrameTime;  // a frame at a day per second, in days

const ClockRow kClockRows[] = {
    {"forwards", 1000.0, false, false, 30.0f, 15.0f},
    {"backwards", 1000.0, false, true, -30.0f, -15.0f},
    {"forwards_into_the_last_day", 2.5 * kFrameDays, true, false, 15.0f, 7.5f},
    {"backwards_into_the_first_day", 2.5 * kFrameDays, false, true, -15.0f, -7.5f},
    {"standing_at_the_last_day", 0.0, true, false, 0.0f, 0.0f},
    {"standing_at_the_first_day", 0.0, false, true, 0.0f, 0.0f},
    {"back_from_the_last_day", 0.0, true, true, -30.0f, -15.0f},
    {"on_from_the_first_day", 0.0, false, false, 30.0f, 15.0f},
};

INSTANTIATE_TEST_SUITE_P(Rows, ClockDirectionTest, ::testing::ValuesIn(kClockRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MotionTest, RunningTheClockBackRetracesTheBodyAndItsMoon) {
  PlanetHandler& planet = AddPlanet();
  planet.AxialTilt = Vec3(0.0f, 0.0f, 25.0f);
  planet.Rotation = 0.7f;
  planet.Period = 3.0f;
  PlanetHandler& moon = AddBody("Moon", "Planet");
  moon.Direction = Vec3(0.0f, 0.0f, 1.0f);
  moon.PeriodDirection = Vec3(1.0f, 1.0f, 0.0f);
  moon.Distant = 2.0f;
  moon.Period = 0.4f;
  world.Step(2);
  const Vec3 planetAt = planet.GetTransform().Position();
  const Quat planetTurn = planet.GetTransform().Rotation();
  const Vec3 moonAt = moon.GetTransform().Position();
  const double date = root.Clock.Utc();
  world.Step(20);
  ASSERT_GT((moon.GetTransform().Position() - moonAt).Length(), 0.5f);
  root.Clock.SetBackwards(true);
  world.Step(20);
  EXPECT_NEAR(root.Clock.Utc(), date, 1e-9);
  ExpectNearVector(planet.GetTransform().Position(), planetAt, 1e-3f);
  ExpectSameRotation(planet.GetTransform().Rotation(), planetTurn);
  ExpectNearVector(moon.GetTransform().Position(), moonAt, 1e-3f);
}

TEST_F(MotionTest, NothingMovesWhileTheRootOrTheBodyIsNotAnimated) {
  PlanetHandler& body = AddPlanet();
  body.AxialTilt = Vec3(0.0f, 0.0f, 20.0f);
  body.Rotation = 1.0f;
  body.Period = 3.0f;
  world.Step();
  const Vec3 position = body.GetTransform().Position();
  for (bool rootAnimated : {false, true}) {
    SCOPED_TRACE(rootAnimated ? "body off" : "root off");
    // Just one of the two switches is off in each pass, so each must be enough by itself to stop
    // the body. The single step before the loop leaves 6 degrees and a counter of 1, and frozen
    // frames add to neither.
    root.AnimationEnabled = rootAnimated;
    body.AnimationEnabled = !rootAnimated;
    world.Step(3);
    EXPECT_NEAR(body.SpinAngle(), 6.0f, 1e-4f);
    EXPECT_EQ(body.counter, 1.0f);
    ExpectNearVector(body.GetTransform().Position(), position, 1e-4f);
  }
}

// ---- The spin axis and the orientation ----

struct AxisRow {
  const char* name;
  Vec3 tilt;
  Vec3 rotationAxial;
};

class SpinAxisTest : public MotionTest, public ::testing::WithParamInterface<AxisRow> {};

TEST_P(SpinAxisTest, FollowsTheTilt) {
  PlanetHandler& body = AddPlanet();
  body.AxialTilt = GetParam().tilt;
  body.Rotation = 1.0f;
  world.Step();
  ExpectNearVector(body.RotationAxial, GetParam().rotationAxial, 1e-6f);
}

// About 0.577, each component of (2, 2, 2) at unit length. It has to stay above the table, which
// reads it while being initialized.
const float kThird = 1.0f / std::sqrt(3.0f);
// The axis depends on the direction of the tilt and not on its size: 23.44 and 360 degrees about z
// both give -y. Alone, x gives -z and y gives +z; with all three set the y share fills the z
// component, so x and y do not cancel, and the axis is then shorter than unit length.
const AxisRow kAxisRows[] = {
    {"never_tilted_does_not_spin", Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f)},
    {"tilt_about_z", Vec3(0.0f, 0.0f, 23.44f), Vec3(0.0f, -1.0f, 0.0f)},
    {"tilt_about_x", Vec3(5.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -1.0f)},
    {"tilt_about_y", Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)},
    {"tilt_about_all_three", Vec3(2.0f, 2.0f, 2.0f), Vec3(0.0f, -kThird, kThird)},
    {"full_turn_about_z", Vec3(0.0f, 0.0f, 360.0f), Vec3(0.0f, -1.0f, 0.0f)},
};

INSTANTIATE_TEST_SUITE_P(Rows, SpinAxisTest, ::testing::ValuesIn(kAxisRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MotionTest, ANeverTiltedBodyKeepsItsOrientationWhateverItsRotation) {
  PlanetHandler& body = AddPlanet();
  body.Rotation = 1.0f;
  world.Step(10);
  // The angle still adds up, ten frames of 6 degrees, but the spin axis is the zero vector, so
  // none of it reaches the orientation.
  EXPECT_NEAR(body.SpinAngle(), 60.0f, 1e-3f);
  ExpectSameRotation(body.GetTransform().Rotation(), Quat::Identity());
}

TEST_F(MotionTest, ATiltBackToZeroSpinsAboutTheVertical) {
  PlanetHandler& body = AddPlanet();
  body.AxialTilt = Vec3(0.0f, 0.0f, 30.0f);
  body.Rotation = 1.0f;
  world.Step();
  // A zero tilt does not by itself stop the spin from showing: this body has been tilted once and
  // keeps the axis -y, where a body that was never tilted has none.
  body.AxialTilt = Vec3::Zero();
  world.Step();
  ExpectNearVector(body.RotationAxial, Vec3(0.0f, -1.0f, 0.0f), 1e-6f);
  // 12 degrees of spin about -y, the tilt gone.
  ExpectSameRotation(body.GetTransform().Rotation(), Quat::Euler(0.0f, -12.0f, 0.0f));
}

struct OrientationRow {
  const char* name;
  bool axialBool;
  bool rotBool;
  Quat expected;
};

class OrientationTest : public MotionTest, public ::testing::WithParamInterface<OrientationRow> {};

// Tilt 30 degrees about z, spin 6 degrees about the body's own vertical axis.
TEST_P(OrientationTest, CombinesTiltAndSpinAsTheFlagsSay) {
  PlanetHandler& body = AddPlanet();
  body.AxialTilt = Vec3(0.0f, 0.0f, 30.0f);
  body.Rotation = 1.0f;
  // axialBool lets the tilt into the orientation and rotBool the spin. The table covers all four
  // combinations, with the same tilt and spin angle behind each.
  body.axialBool = GetParam().axialBool;
  body.rotBool = GetParam().rotBool;
  world.Step();
  ExpectSameRotation(body.GetTransform().Rotation(), GetParam().expected);
}

// The right-hand factor acts first: the body spins about its own vertical and is then tilted. The
// other way round, the tilted axis itself would swing about the world's vertical. A spin of +6
// appears as -6 about y because the spin axis is -y.
const OrientationRow kOrientationRows[] = {
    {"tilt_after_spin", true, true,
     Quat::Euler(0.0f, 0.0f, 30.0f) * Quat::Euler(0.0f, -6.0f, 0.0f)},
    {"spin_only", false, true, Quat::Euler(0.0f, -6.0f, 0.0f)},
    {"tilt_only", true, false, Quat::Euler(0.0f, 0.0f, 30.0f)},
    {"neither", false, false, Quat::Identity()},
};

INSTANTIATE_TEST_SUITE_P(Rows, OrientationTest, ::testing::ValuesIn(kOrientationRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MotionTest, TheSpinKeepsTheTiltedAxisStillAndTurnsTheRest) {
  PlanetHandler& body = AddPlanet();
  body.AxialTilt = Vec3(0.0f, 0.0f, 30.0f);
  body.Rotation = 1.0f;  // a turn a second: a quarter turn in 15 frames
  const Vec3 axis = Quat::Euler(0.0f, 0.0f, 30.0f) * Vec3::Up();
  // The first frame puts the tilt in place. The quarter turn is measured from there, over the next
  // 15 frames of 6 degrees.
  world.Step();
  const Vec3 right = body.GetTransform().Right();
  world.Step(15);
  ExpectNearVector(body.GetTransform().Up(), axis, 1e-5f);
  // A dot product of zero means the two right vectors are 90 degrees apart. The check on Up makes
  // sure that the turn was about the tilted axis.
  EXPECT_NEAR(Dot(body.GetTransform().Right(), right), 0.0f, 1e-4f);
}

// ---- The orbit ----

TEST_F(MotionTest, TheBodyStartsAtItsDirectionAndDistanceFromItsParent) {
  PlanetHandler& body = AddPlanet();
  // Direction need not have unit length. (3, 0, 4) is 5 long, so at distance 10 it becomes (6, 0,
  // 8).
  body.Direction = Vec3(3.0f, 0.0f, 4.0f);
  world.Step();
  ExpectNearVector(body.GetTransform().Position(), SunPosition() + Vec3(6.0f, 0.0f, 8.0f), 1e-4f);
}

TEST_F(MotionTest, TheOrbitCarriesPositionAndOrientationAboutTheMovingParent) {
  PlanetHandler& body = AddPlanet();
  body.Period = 4.0f;  // 90 degrees a second
  world.Step(30);
  ASSERT_NEAR(body.OrbitAngle(), 45.0f, 1e-3f);
  // The parent jumps halfway through the orbit. The second half must go on from 45 degrees around
  // the new centre, so an offset taken from the old parent position would miss the expected point.
  root.GetTransform().SetPosition(Vec3(-50.0f, 0.0f, 0.0f));
  world.Step(30);
  // Direction +x, plane spanned with +z: the axis is +y, which turns +x towards -z.
  ExpectNearVector(body.GetTransform().Position(), SunPosition() + Vec3(0.0f, 0.0f, -10.0f), 1e-3f);
  ExpectSameRotation(body.GetTransform().Rotation(), Quat::AngleAxis(90.0f, Vec3::Up()));
}

// A planet as far out as Pluto in the Realistic scale, where a float's step is half a unit,
// with a moon some twenty units from it, by its own circle and by the sky model: the moon keeps
// its distance from the planet to a millionth frame after frame, and the planet's place, which
// the system's shift takes from it, to the same.
TEST_F(MotionTest, AMoonOfAFarPlanetKeepsItsDistanceToAMillionth) {
  root.GetTransform().SetPrecisePosition({-5.9e6, 1.0e5, 2.0e6});
  PlanetHandler& planet = AddPlanet();
  planet.Direction = Vec3(0.8f, 0.0f, 0.6f);
  planet.Distant = 5.9e6f;
  PlanetHandler& circling = AddBody("Circling", "Planet");
  circling.Direction = Vec3(1.0f, 0.0f, 0.0f);
  circling.Distant = 19.591f;
  circling.Period = 6.387f;
  PlanetHandler& byTheSky = AddBody("By the sky", "Planet");
  // About Charon's orbit: a = 19,591 km, e = 0, i = 0 (km per unit: 1000).
  byTheSky.SkyOrbit = "kepler 2451545.0 19591 0 0 0 0 0 56.3625";
  ASSERT_NE(byTheSky.SkyOrbitTheory(), nullptr);
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    const Vec3d centre = planet.GetTransform().PrecisePosition();
    EXPECT_NEAR((centre - root.GetTransform().PrecisePosition()).Length(), 5.9e6, 1.0)
        << "frame " << frame;
    EXPECT_NEAR((circling.GetTransform().PrecisePosition() - centre).Length(), 19.591, 2e-5)
        << "frame " << frame;
    EXPECT_NEAR((byTheSky.GetTransform().PrecisePosition() - centre).Length(), 19.591, 2e-5)
        << "frame " << frame;
  }
}

struct OrbitAxisRow {
  const char* name;
  Vec3 direction;
  Vec3 periodDirection;
  // Where the body is after a quarter orbit, relative to its parent; distance 10.
  Vec3 quarter;
};

class OrbitAxisTest : public MotionTest, public ::testing::WithParamInterface<OrbitAxisRow> {};

TEST_P(OrbitAxisTest, TheOrbitalPlaneAndSenseFollowTheTwoDirections) {
  PlanetHandler& body = AddPlanet();
  body.Direction = GetParam().direction;
  body.PeriodDirection = GetParam().periodDirection;
  body.Period = 1.0f;
  // One frame of a quarter second at one turn per second is 90 degrees in a single step.
  world.GetRuntime().Frame(0.25f);
  ExpectNearVector(body.GetTransform().Position() - SunPosition(), GetParam().quarter, 1e-3f);
}

// Both named_z rows end at -x, because the starting side and the sense of the orbit flip together.
// In opposite_tilted the start (0, 3, -4) is scaled to (0, 6, -8); turning about the vertical
// keeps the height of 6 and carries -8 along z to 8 along x.
const OrbitAxisRow kOrbitAxisRows[] = {
    // The construction values: axis (0, 0, -1).
    {"defaults", Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -10.0f, 0.0f)},
    // After a "Name" line: axis (0, -z, 0), the sense from the sign of z.
    {"named_z_positive", Vec3(0.0f, 0.0f, 2.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(-10.0f, 0.0f, 0.0f)},
    {"named_z_negative", Vec3(0.0f, 0.0f, -2.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(-10.0f, 0.0f, 0.0f)},
    {"named_z_zero_x_positive", Vec3(5.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f),
     Vec3(0.0f, -10.0f, 0.0f)},
    // Opposite directions give no axis: the orbit is about the vertical, counter-clockwise
    // seen from above, from -x towards -z.
    {"opposite_horizontal", Vec3(-5.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f),
     Vec3(0.0f, 0.0f, -10.0f)},
    {"opposite_tilted", Vec3(0.0f, 3.0f, -4.0f), Vec3(0.0f, -3.0f, 4.0f), Vec3(8.0f, 6.0f, 0.0f)},
    {"both_vertical", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(-10.0f, 0.0f, 0.0f)},
    // Straight up and down: the vertical would not move it, so the axis is horizontal.
    {"opposite_vertical", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f),
     Vec3(-10.0f, 0.0f, 0.0f)},
};

INSTANTIATE_TEST_SUITE_P(Rows, OrbitAxisTest, ::testing::ValuesIn(kOrbitAxisRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MotionTest, AFieldSitsOnItsParentAndOnlySpins) {
  PlanetHandler& field = AddPlanet("Belt");
  field.Category = "AsteroidField";
  // A full turn leaves the body upright but is still a tilt about z, which gives the spin its axis
  // -y. With a zero tilt the field would not visibly turn.
  field.AxialTilt = Vec3(0.0f, 0.0f, 360.0f);
  field.Rotation = 1.0f;
  // The period, and the distance of 10 set by AddPlanet, are there to be ignored: the category
  // alone keeps the field at its parent's centre with an orbit angle of exactly zero.
  field.Period = 1.0f;
  world.Step(5);
  ExpectNearVector(field.GetTransform().Position(), SunPosition(), 1e-4f);
  EXPECT_EQ(field.OrbitAngle(), 0.0f);
  EXPECT_NEAR(field.SpinAngle(), 30.0f, 1e-3f);
  ExpectNearVector(field.GetTransform().Forward(),
                   Quat::Euler(0.0f, -30.0f, 0.0f) * Vec3::Forward(), 1e-5f);
}

// ---- Multipliers in the motion ----

struct MetricRow {
  const char* name;
  PlanetMetric planetDistantMetric;
  float planetDistantMultiplier;
  PlanetMetric moonDistantMetric;
  float moonDistantMultiplier;
  PlanetMetric moonTimeMetric;
  float moonTimeMultiplier;
  // The moon's offset from the planet (Distant 3 along +x), and its spin after one frame.
  float moonOffset;
  float moonSpin;
};

class MetricMotionTest : public MotionTest, public ::testing::WithParamInterface<MetricRow> {};

TEST_P(MetricMotionTest, DistanceAndClockComeFromTheChosenSource) {
  const MetricRow& row = GetParam();
  root.DistantCustomMultiplier = 1.5f;
  PlanetHandler& planet = AddPlanet();
  planet.DistantMetric = row.planetDistantMetric;
  planet.DistantCustomMultiplier = row.planetDistantMultiplier;
  // The planet always runs on its own clock of two days per second, so a moon spin of 12 degrees
  // can only come from the planet, 6 only from the root and 18 only from the moon itself.
  planet.TimeMetric = PlanetMetric::Custom;
  planet.TimeCustomMultiplier = 2.0f * kDayPerSecond;
  PlanetHandler& moon = AddBody("Moon", "Planet");
  moon.Direction = Vec3(1.0f, 0.0f, 0.0f);
  moon.Distant = 3.0f;
  moon.DistantMetric = row.moonDistantMetric;
  moon.DistantCustomMultiplier = row.moonDistantMultiplier;
  moon.TimeMetric = row.moonTimeMetric;
  moon.TimeCustomMultiplier = row.moonTimeMultiplier;
  moon.AxialTilt = Vec3(0.0f, 0.0f, 1.0f);
  moon.Rotation = 1.0f;
  world.Step();
  const Vec3 offset = moon.GetTransform().Position() - planet.GetTransform().Position();
  ExpectNearVector(offset, Vec3(row.moonOffset, 0.0f, 0.0f), 1e-3f);
  EXPECT_NEAR(moon.SpinAngle(), row.moonSpin, 1e-3f);
}

// AsSolarSystem takes the root's multiplier, Custom the body's own and AsRoundAbout that of the
// body it orbits. The 9s must have no effect: a moon using one would stand at 27. In
// planet_on_the_root the moon asks the planet, which itself follows the root, so the distance is 3
// x 1.5 = 4.5.
const MetricRow kMetricRows[] = {
    {"root_multipliers", PlanetMetric::AsSolarSystem, 9.0f, PlanetMetric::AsSolarSystem, 9.0f,
     PlanetMetric::AsSolarSystem, 9.0f, 4.5f, 6.0f},
    {"own_multipliers", PlanetMetric::AsSolarSystem, 9.0f, PlanetMetric::Custom, 2.0f,
     PlanetMetric::Custom, 3.0f * kDayPerSecond, 6.0f, 18.0f},
    {"the_planets_multipliers", PlanetMetric::Custom, 2.0f, PlanetMetric::AsRoundAbout, 9.0f,
     PlanetMetric::AsRoundAbout, 9.0f, 6.0f, 12.0f},
    {"planet_on_the_root", PlanetMetric::AsSolarSystem, 2.0f, PlanetMetric::AsRoundAbout, 9.0f,
     PlanetMetric::AsSolarSystem, 9.0f, 4.5f, 6.0f},
};

INSTANTIATE_TEST_SUITE_P(Rows, MetricMotionTest, ::testing::ValuesIn(kMetricRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MotionTest, ACustomMultiplierDoublesDistanceAndSizeOfTheBodyAndItsMoons) {
  PlanetHandler& planet = AddPlanet();
  planet.DistantMetric = PlanetMetric::Custom;
  planet.DistantCustomMultiplier = 2.0f;
  planet.Radius = 0.5f;
  PlanetHandler& moon = AddBody("Moon", "Planet");
  moon.Direction = Vec3(0.0f, 0.0f, 1.0f);
  moon.Distant = 1.0f;
  moon.Radius = 0.25f;
  moon.DistantMetric = PlanetMetric::AsRoundAbout;
  // AddBody has already reset both bodies, but with a radius of 1 and before their metrics were
  // chosen, so the size has to be taken again.
  planet.ResetPlanet();
  moon.ResetPlanet();
  world.Step();
  ExpectNearVector(planet.GetTransform().Position() - SunPosition(), Vec3(20.0f, 0.0f, 0.0f),
                   1e-4f);
  ExpectNearVector(moon.GetTransform().Position() - planet.GetTransform().Position(),
                   Vec3(0.0f, 0.0f, 2.0f), 1e-4f);
  // Size is the width, not the radius: 0.5 is 1 across and the multiplier makes it 2. The moon, at
  // 0.25, gets to 1 through the planet's multiplier.
  EXPECT_NEAR(planet.GetTransform().Size(), 2.0f, 1e-5f);
  EXPECT_NEAR(moon.GetTransform().Size(), 1.0f, 1e-5f);
}

TEST_F(MotionTest, InTheCompressedScaleALayerTheLayoutLeftOutStaysOnItsPlanet) {
  root.SystemMode = SolarSystemHandler::SystemModes::Smart;
  PlanetHandler& planet = AddPlanet();
  // In Smart mode the distance comes from CustomDistant, so the planet is expected at 50 and not
  // at the Distant of 10 that AddPlanet gave it.
  planet.CustomDistant = 50.0f;
  PlanetHandler& clouds = AddBody("Clouds", "Planet");
  clouds.Direction = Vec3(0.0f, 0.0f, 1.0f);
  clouds.CustomDistant = -1.0f;  // what the layout leaves on a body at its parent's centre
  world.Step();
  ExpectNearVector(planet.GetTransform().Position() - SunPosition(), Vec3(50.0f, 0.0f, 0.0f),
                   1e-3f);
  // A negative CustomDistant counts as zero. Used as it stands, -1 would put the clouds one unit
  // behind the planet, at -z.
  ExpectNearVector(clouds.GetTransform().Position(), planet.GetTransform().Position(), 1e-4f);
  EXPECT_EQ(clouds.CurrentDistant(), 0.0f);
}

}  // namespace
}  // namespace solar

namespace solar {
namespace {

// ---- Placed when read ----

// Whatever the clock does in between, a body read only now and then stands, at each frame it
// is read, exactly where one read at every frame stands: twin systems, one looked at every
// frame and one only at the end, must agree to the bit.
struct ReadLaterRow {
  const char* name;
  // What is done to the clock or the bodies before the frame of this number (0 to 59).
  void (*change)(SolarSystemHandler& root, PlanetHandler& planet, PlanetHandler& twin, int frame);
};

class ReadLaterTest : public MotionTest, public ::testing::WithParamInterface<ReadLaterRow> {
 protected:
  // A tilted, spinning planet round the sun and a moon round it, by the given names.
  std::pair<PlanetHandler*, PlanetHandler*> AddPlanetAndMoon(const std::string& planetName,
                                                             const std::string& moonName) {
    PlanetHandler& planet = AddPlanet(planetName);
    planet.AxialTilt = Vec3(0.0f, 0.0f, 25.0f);
    planet.Rotation = 0.7f;
    planet.Period = 3.0f;
    PlanetHandler& moon = AddBody(moonName, planetName);
    moon.Direction = Vec3(0.0f, 0.0f, 1.0f);
    moon.PeriodDirection = Vec3(1.0f, 1.0f, 0.0f);
    moon.Distant = 2.0f;
    moon.Period = 0.4f;
    moon.Rotation = -0.3f;
    return {&planet, &moon};
  }
};

void ExpectSameTransform(const Transform& read, const Transform& seen) {
  const Vec3d a = read.PrecisePosition();
  const Vec3d b = seen.PrecisePosition();
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
  const Quat p = read.Rotation();
  const Quat q = seen.Rotation();
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
  EXPECT_EQ(p.z, q.z);
  EXPECT_EQ(p.w, q.w);
}

TEST_P(ReadLaterTest, ABodyReadLateStandsWhereOneReadEveryFrameStands) {
  const auto [planet, moon] = AddPlanetAndMoon("Planet", "Moon");
  const auto [twin, twinMoon] = AddPlanetAndMoon("Twin", "TwinMoon");
  world.Step();
  for (int frame = 0; frame < 60; ++frame) {
    GetParam().change(root, *planet, *twin, frame);
    world.Step();
    // The watched pair is read every frame, moon first: its parent is then placed on demand.
    moon->GetTransform().Position();
    planet->GetTransform().Rotation();
  }
  EXPECT_TRUE(twinMoon->GetTransform().IsPlacementDue());
  ExpectSameTransform(twinMoon->GetTransform(), moon->GetTransform());
  ExpectSameTransform(twin->GetTransform(), planet->GetTransform());
  EXPECT_GT((moon->GetTransform().Position() - SunPosition()).Length(), 1.0f);
}

const ReadLaterRow kReadLaterRows[] = {
    {"steady", [](SolarSystemHandler&, PlanetHandler&, PlanetHandler&, int) {}},
    {"clock_reversed",
     [](SolarSystemHandler& root, PlanetHandler&, PlanetHandler&, int frame) {
       if (frame == 20) root.Clock.SetBackwards(true);
     }},
    {"paused_and_resumed", [](SolarSystemHandler& root, PlanetHandler&, PlanetHandler&,
                              int frame) { root.AnimationEnabled = frame < 15 || frame >= 40; }},
    {"time_factor_changed",
     [](SolarSystemHandler& root, PlanetHandler&, PlanetHandler&, int frame) {
       if (frame % 10 == 5) root.TimeCustomMultiplier *= frame % 20 == 5 ? 3.0f : 0.1f;
     }},
    {"clock_stopped_at_the_range_end",
     [](SolarSystemHandler& root, PlanetHandler&, PlanetHandler&, int frame) {
       if (frame == 10) root.Clock.Set(SkyClock::kLast - 2.5 * TestWorld::kFrameTime);
     }},
    {"body_stopped_then_moved_on",
     [](SolarSystemHandler&, PlanetHandler& planet, PlanetHandler& twin, int frame) {
       planet.AnimationEnabled = twin.AnimationEnabled = frame < 10 || frame >= 30;
     }},
    {"orbit_changed",
     [](SolarSystemHandler&, PlanetHandler& planet, PlanetHandler& twin, int frame) {
       if (frame != 25) return;
       for (PlanetHandler* body : {&planet, &twin}) {
         body->Distant = 14.0f;
         body->PeriodDirection = Vec3(0.0f, 1.0f, 1.0f);
         body->AxialTilt = Vec3(5.0f, 0.0f, 0.0f);
       }
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, ReadLaterTest, ::testing::ValuesIn(kReadLaterRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MotionTest, AReadBodyIsPlacedOnceAFrameAndAPlaceSetAfterTheStepStands) {
  PlanetHandler& planet = AddPlanet();
  planet.Period = 3.0f;
  world.Step(3);
  Transform& transform = planet.GetTransform();
  EXPECT_TRUE(transform.IsPlacementDue());
  const Vec3 placed = transform.Position();
  EXPECT_FALSE(transform.IsPlacementDue());
  // Set after the frame's step, as a script would: it stands until the next step.
  transform.SetPosition(Vec3(1.0f, 2.0f, 3.0f));
  ExpectNearVector(transform.Position(), Vec3(1.0f, 2.0f, 3.0f), 0.0f);
  world.Step();
  EXPECT_GT((transform.Position() - placed).Length(), 0.01f);
  EXPECT_NEAR((transform.Position() - SunPosition()).Length(), 10.0f, 1e-4f);
}

}  // namespace
}  // namespace solar
