// Orbit lines: which bodies get one, where it runs, how it fades, when it is left out.

#include "scenes/orbit_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bodies/planet_handler.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "support/test_world.h"
#include "system/sky_clock.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

constexpr const char* kSystem =
    "Name=Sun\nCategory=Star\nRadius=5\nCREATE\n"
    "Name=Earth\nCategory=Planet\nRadius=1\nParent=Sun\nDistant=100\nPeriod=1\n"
    "Direction=1,0,0\nPeriodDirection=0,0,-1\nCREATE\n"
    "Name=Moon\nCategory=Moon\nRadius=0.3\nParent=Earth\nDistant=10\nPeriod=-0.1\n"
    "Direction=0,0,1\nPeriodDirection=1,0,0\nCREATE\n"
    "Name=Earth Rings\nCategory=Ring\nRadius=2\nParent=Earth\nDistant=0\nPeriod=1\nCREATE\n"
    "Name=Belt\nCategory=AsteroidField\nRadius=1\nParent=Sun\nDistant=50\nCREATE\n"
    "END\n";

class OrbitLinesTest : public ::testing::Test {
 protected:
  OrbitLinesTest() {
    world.SetSystemData(kSystem);
    system = &world.AddSystemRoot();
    system->AnimationEnabled = true;
    SceneObject& cameraObject = world.GetScene().CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0.0f, 300.0f, 0.0f});
    cameraObject.GetTransform().LookAt(Vec3::Zero(), Vec3::Forward());
    camera = &cameraObject.AddComponent<Camera>();
    camera->isMain = true;
    lines = &world.GetScene().CreateObject("Guides").AddComponent<OrbitLines>();
    lines->system = system;
    world.Step(5);
  }
  const LineRenderer* LineOf(const std::string& name) {
    SceneObject* object = world.GetScene().Find("Orbit " + name);
    return object != nullptr ? object->GetComponent<LineRenderer>() : nullptr;
  }
  // Pixels between two world points on the screen.
  float ScreenGap(Vec3 a, Vec3 b) const {
    const Vec3 sa = camera->WorldToScreenPoint(a), sb = camera->WorldToScreenPoint(b);
    return std::hypot(sa.x - sb.x, sa.y - sb.y);
  }
  Vec3 PositionOf(const std::string& name) {
    return system->FindTarget(name)->GetTransform().Position();
  }

  testing::TestWorld world;
  SolarSystemHandler* system = nullptr;
  Camera* camera = nullptr;
  OrbitLines* lines = nullptr;
};

TEST_F(OrbitLinesTest, PlanetsAndMoonsGetALineStarsRingsAndFieldsNone) {
  ASSERT_NE(LineOf("Earth"), nullptr);
  EXPECT_TRUE(LineOf("Earth")->enabled);
  ASSERT_NE(LineOf("Moon"), nullptr);
  EXPECT_TRUE(LineOf("Moon")->enabled);
  EXPECT_EQ(LineOf("Sun"), nullptr);
  EXPECT_EQ(LineOf("Earth Rings"), nullptr);
  EXPECT_EQ(LineOf("Belt"), nullptr);
}

TEST_F(OrbitLinesTest, TheLineIsTheOrbitStartingAtTheBodyAndRunningBackTheWayItCame) {
  for (const char* name : {"Earth", "Moon"}) {
    const LineRenderer& line = *LineOf(name);
    PlanetHandler& body = *system->FindTarget(name)->GetComponent<PlanetHandler>();
    const Vec3 centre = body.Parent->GetTransform().Position();
    const Vec3 at = body.GetTransform().Position();
    ASSERT_GE(line.points.size(), static_cast<size_t>(OrbitLines::kSegmentSteps.front() + 1));
    ASSERT_EQ(line.alphas.size(), line.points.size()) << name;
    // At the body, to well within a pixel: a circle is traced again once the body has moved
    // by a quarter of one.
    EXPECT_LT(ScreenGap(line.WorldPoint(0).ToFloat(), at), 0.3f) << name;
    EXPECT_LT(ScreenGap(line.WorldPoint(line.points.size() - 1).ToFloat(), at), 0.3f)
        << name << ": a closed loop";
    for (size_t i = 0; i < line.points.size(); ++i) {
      const Vec3 p = line.WorldPoint(i).ToFloat();
      EXPECT_NEAR((p - centre).Length(), body.CurrentDistant(), 1e-2f) << name;
      EXPECT_NEAR(Dot(p - centre, body.OrbitAxis().Normalized()), 0.0f, 1e-2f) << name;
    }
    // A moment later the body has moved away from the line's second point: the line trails.
    const Vec3 behind = line.WorldPoint(1).ToFloat() - at;
    system->TimeCustomMultiplier = 600.0f;
    world.Step();
    const Vec3 moved =
        body.GetTransform().Position() - at - (body.Parent->GetTransform().Position() - centre);
    EXPECT_LT(Dot(behind, moved), 0.0f) << name;
    system->TimeCustomMultiplier = 1.0f;
  }
}

TEST_F(OrbitLinesTest, FadesInAtTheBodyAndOutRoundTheOrbitToAFaintFloor) {
  EXPECT_EQ(OrbitLines::Fade(0.0f), 0.0f);
  EXPECT_GT(OrbitLines::Fade(0.05f), OrbitLines::Fade(0.5f));
  EXPECT_GT(OrbitLines::Fade(0.5f), OrbitLines::Fade(0.95f));
  EXPECT_GT(OrbitLines::Fade(1.0f), 0.15f);
  EXPECT_LE(OrbitLines::Fade(0.02f), 1.0f);
}

TEST_F(OrbitLinesTest, AnOrbitTooSmallOnTheScreenOrSwitchedOffIsNotDrawn) {
  // From far away the Moon's orbit is a few pixels across; the Earth's still shows.
  camera->GetTransform().SetPosition({0.0f, 4000.0f, 0.0f});
  world.Step();
  EXPECT_TRUE(LineOf("Earth")->enabled);
  EXPECT_FALSE(LineOf("Moon")->enabled);
  lines->shown = false;
  world.Step();
  EXPECT_FALSE(LineOf("Earth")->enabled);
}

TEST_F(OrbitLinesTest, AnOrbitIsTracedWithSegmentsByItsSizeOnTheScreen) {
  // Earth's orbit is about 200 px in radius from here, the Moon's about 20.
  EXPECT_EQ(LineOf("Earth")->points.size(), static_cast<size_t>(OrbitLines::kSegments + 1));
  const size_t moon = LineOf("Moon")->points.size();
  EXPECT_LT(moon, static_cast<size_t>(OrbitLines::kSegments + 1));
  // Every segment stays short on the screen, however few there are.
  for (const float pixels : {6.0f, 20.0f, 60.0f, 200.0f, 5000.0f}) {
    const int segments = OrbitLines::SegmentsFor(pixels);
    EXPECT_TRUE(segments == OrbitLines::kSegments ||
                2.0f * 3.14159f * pixels / static_cast<float>(segments) <=
                    OrbitLines::kPixelsPerSegment)
        << pixels;
  }
  EXPECT_LE(OrbitLines::SegmentsFor(6.0f), OrbitLines::SegmentsFor(60.0f));
  // Closer, the Moon's orbit grows on the screen and takes more segments.
  camera->GetTransform().SetPosition(PositionOf("Earth") + Vec3(0.0f, 30.0f, 0.0f));
  camera->GetTransform().LookAt(PositionOf("Earth"), Vec3::Forward());
  world.Step();
  EXPECT_GT(LineOf("Moon")->points.size(), moon);
}

TEST_F(OrbitLinesTest, ACircleIsTracedAgainOnlyOnceItsBodyHasMovedOnTheScreen) {
  const LineRenderer& earth = *LineOf("Earth");
  const std::vector<Vec3> traced = earth.points;
  // A slow clock: the Earth creeps along by far less than a pixel a frame.
  system->TimeCustomMultiplier = 1.0f;
  world.Step(2);
  EXPECT_EQ(earth.points, traced);
  EXPECT_TRUE(earth.enabled);
  // A fast one carries it pixels on: the line follows it round.
  system->TimeCustomMultiplier = 3000.0f;
  world.Step();
  EXPECT_NE(earth.points, traced);
  EXPECT_LT(ScreenGap(earth.WorldPoint(0).ToFloat(), PositionOf("Earth")), 0.3f);
}

TEST_F(OrbitLinesTest, ABodyThatGainsOrLosesItsOrbitGainsOrLosesItsLine) {
  struct Row {
    const char* name;
    std::function<void(PlanetHandler&)> change;
    std::function<void(PlanetHandler&)> undo;
  };
  const Row rows[] = {
      {"no period", [](PlanetHandler& b) { b.Period = 0.0f; },
       [](PlanetHandler& b) { b.Period = -0.1f; }},
      {"no distance", [](PlanetHandler& b) { b.Distant = 0.0f; },
       [](PlanetHandler& b) { b.Distant = 10.0f; }},
      {"hidden", [](PlanetHandler& b) { b.GetSceneObject().SetActive(false); },
       [](PlanetHandler& b) { b.GetSceneObject().SetActive(true); }},
  };
  PlanetHandler& moon = *system->FindTarget("Moon")->GetComponent<PlanetHandler>();
  for (const Row& row : rows) {
    row.change(moon);
    world.Step();
    EXPECT_FALSE(LineOf("Moon")->enabled) << row.name;
    row.undo(moon);
    world.Step();
    EXPECT_TRUE(LineOf("Moon")->enabled) << row.name;
  }
  // Moved out to twice the distance, the line is drawn at the new distance at once.
  moon.Distant = 20.0f;
  world.Step();
  const LineRenderer& line = *LineOf("Moon");
  const Vec3 centre = moon.Parent->GetTransform().Position();
  EXPECT_NEAR((line.WorldPoint(line.points.size() / 2).ToFloat() - centre).Length(), 20.0f, 1e-2f);
}

TEST_F(OrbitLinesTest, ARebuiltRegistryKeepsEachBodyWithItsOwnLine) {
  const LineRenderer* earth = LineOf("Earth");
  const LineRenderer* moon = LineOf("Moon");
  // A new map in place, its bodies in the opposite order.
  auto reversed = std::make_shared<TargetMap>();
  for (size_t i = system->Targets->Size(); i-- > 0;)
    reversed->TryAdd(system->Targets->At(i).first, system->Targets->At(i).second);
  system->Targets = reversed;
  world.Step();
  EXPECT_EQ(LineOf("Earth"), earth);
  EXPECT_EQ(LineOf("Moon"), moon);
  EXPECT_TRUE(earth->enabled);
  EXPECT_TRUE(moon->enabled);
  int made = 0;
  for (Transform* child : world.GetScene().Find("Guides")->GetTransform().Children())
    made += child->GetSceneObject().GetComponent<LineRenderer>() != nullptr ? 1 : 0;
  EXPECT_EQ(made, 2);
}

TEST_F(OrbitLinesTest, AnOrbitWhollyOutOfTheViewIsNotDrawn) {
  // Looking away from the system, along the horizon: nothing of either orbit is in view.
  camera->GetTransform().SetPosition({0.0f, 0.0f, 2000.0f});
  camera->GetTransform().LookAt({0.0f, 0.0f, 4000.0f}, Vec3::Up());
  world.Step();
  EXPECT_FALSE(LineOf("Earth")->enabled);
  EXPECT_FALSE(LineOf("Moon")->enabled);
  // Turned back towards it, the Earth's shows again.
  camera->GetTransform().LookAt(Vec3::Zero(), Vec3::Up());
  world.Step();
  EXPECT_TRUE(LineOf("Earth")->enabled);
}

// Bodies the sky model moves, on orbits far from circles: Mercury (e 0.21), the Moon (its
// ellipse turned by the Sun) and a moon as eccentric as Nereid (e 0.75) on a Kepler ellipse.
constexpr const char* kSkySystem =
    "Name=Sun\nCategory=Star\nRadius=5\nCREATE\n"
    "Name=Mercury\nCategory=Planet\nRadius=1\nParent=Sun\nDistant=57909\nPeriod=87.97\n"
    "SkyOrbit=planet Mercury\nCREATE\n"
    "Name=Earth\nCategory=Planet\nRadius=6.4\nParent=Sun\nDistant=149598\nPeriod=365.26\n"
    "SkyOrbit=planet Earth\nCREATE\n"
    "Name=Moon\nCategory=Moon\nRadius=1.7\nParent=Earth\nDistant=384.4\nPeriod=27.32\n"
    "SkyOrbit=moon\nCREATE\n"
    "Name=Wanderer\nCategory=Moon\nRadius=0.2\nParent=Earth\nDistant=5000\nPeriod=360\n"
    "SkyOrbit=kepler 2461406.5 5000000 0.75 7 20 280 30 1\nCREATE\n"
    "END\n";

struct SkyLineRow {
  const char* name;
  const char* body;
  double days;  // the body's period, near enough
  SolarSystemHandler::SystemModes mode;
  double date;  // UTC Julian date
  // Farthest the body's later places leave the line drawn now, as a part of its farthest
  // reach from its parent.
  float tolerance;
};

class SkyOrbitLineTest : public ::testing::TestWithParam<SkyLineRow> {
 protected:
  SkyOrbitLineTest() {
    world.SetSystemData(kSkySystem);
    system = &world.AddSystemRoot();
    system->AnimationEnabled = true;
    system->SystemMode = GetParam().mode;
    system->TimeCustomMultiplier = 0.0f;
    lines = &world.GetScene().CreateObject("Guides").AddComponent<OrbitLines>();
    lines->system = system;
    world.Step(3);
    // The compressed layout, worked out for the loaded bodies.
    system->RecalcMinMax = true;
    world.Step();
  }
  PlanetHandler& Body() {
    return *system->FindTarget(GetParam().body)->GetComponent<PlanetHandler>();
  }
  Vec3 FromParent() {
    return Body().GetTransform().Position() - Body().Parent->GetTransform().Position();
  }
  void StandAt(double date) {
    system->Clock.Set(date);
    world.Step();
  }

  testing::TestWorld world;
  SolarSystemHandler* system = nullptr;
  OrbitLines* lines = nullptr;
};

// How far a point lies from a path of straight segments.
float DistanceToPath(Vec3 point, const std::vector<Vec3>& path) {
  float nearest = (point - path.front()).Length();
  for (size_t k = 1; k < path.size(); ++k) {
    const Vec3 along = path[k] - path[k - 1];
    const float length2 = Dot(along, along);
    const float t =
        length2 > 0.0f ? std::clamp(Dot(point - path[k - 1], along) / length2, 0.0f, 1.0f) : 0.0f;
    nearest = std::min(nearest, (point - (path[k - 1] + along * t)).Length());
  }
  return nearest;
}

TEST_P(SkyOrbitLineTest, TheBodyKeepsToTheLineDrawnAtTheDateAllRoundItsOrbit) {
  const SkyLineRow& row = GetParam();
  StandAt(row.date);
  SceneObject* object = world.GetScene().Find(std::string("Orbit ") + row.body);
  ASSERT_NE(object, nullptr);
  const LineRenderer& line = *object->GetComponent<LineRenderer>();
  ASSERT_TRUE(line.enabled);
  // The line about the parent, as it is drawn now.
  const Vec3 centre = Body().Parent->GetTransform().Position();
  std::vector<Vec3> path;
  float reach = 0.0f;
  for (size_t i = 0; i < line.points.size(); ++i) {
    const Vec3 p = line.WorldPoint(i).ToFloat();
    path.push_back(p - centre);
    reach = std::max(reach, (p - centre).Length());
  }
  ASSERT_GT(reach, 0.0f);
  EXPECT_LT((path.front() - FromParent()).Length(), 1e-3f * reach) << "starts at the body";
  // Where the body goes over the next orbit, about its parent, lies on that line.
  for (int part = 1; part < 12; ++part) {
    StandAt(row.date + row.days * part / 12.0);
    EXPECT_LT(DistanceToPath(FromParent(), path), row.tolerance * reach)
        << row.body << " " << part << "/12 of the way round";
  }
}

using Modes = SolarSystemHandler::SystemModes;
constexpr double kEpoch = SkyClock::kEpoch;
const SkyLineRow kSkyLines[] = {
    {"MercuryRealistic2027", "Mercury", 87.97, Modes::Realistic, kEpoch, 0.002f},
    {"MercuryRealistic1850", "Mercury", 87.97, Modes::Realistic, 2396758.5, 0.002f},
    {"MercurySmart2150", "Mercury", 87.97, Modes::Smart, 2506331.5, 0.002f},
    {"EarthRealistic2027", "Earth", 365.26, Modes::Realistic, kEpoch + 100.0, 0.002f},
    {"MoonRealistic2027", "Moon", 27.32, Modes::Realistic, kEpoch, 0.025f},
    {"MoonRealistic2100", "Moon", 27.32, Modes::Realistic, 2488069.5, 0.025f},
    {"MoonSmart2060", "Moon", 27.32, Modes::Smart, 2473459.5, 0.01f},
    {"EccentricRealistic", "Wanderer", 360.0, Modes::Realistic, kEpoch + 40.0, 0.002f},
    {"EccentricSmart", "Wanderer", 360.0, Modes::Smart, kEpoch + 40.0, 0.002f},
};

INSTANTIATE_TEST_SUITE_P(Rows, SkyOrbitLineTest, ::testing::ValuesIn(kSkyLines),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
