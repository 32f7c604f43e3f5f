// Body labels: which names show where, on worked screens, and the labels in the explorer.

#include "scenes/body_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/preferences.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "scenes/explorer_ship.h"
#include "scenes/orbit_lines.h"
#include "ship/ship_interface.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

using Candidate = BodyLabels::Candidate;

constexpr float kText = 20.0f;  // label height, pixels
constexpr float kChar = 10.0f;  // character width, pixels
const Vec2 kScreen{800.0f, 600.0f};

struct ArrangeRow {
  const char* name;
  std::vector<Candidate> candidates;
  std::vector<ScreenRect> blocked;
  // Names shown: right of the body as they stand, "<" left of it, "^" above, "_" below.
  std::vector<std::string> shown;
};

class ArrangeTest : public ::testing::TestWithParam<ArrangeRow> {};

TEST_P(ArrangeTest, ShowsTheNamesThatFit) {
  const auto placed =
      BodyLabels::Arrange(GetParam().candidates, kText, kChar, kScreen, GetParam().blocked);
  std::vector<std::string> shown;
  for (const auto& p : placed) {
    const auto body = std::find_if(GetParam().candidates.begin(), GetParam().candidates.end(),
                                   [&](const Candidate& c) { return c.name == p.name; });
    if (p.rect.x > body->at.x) {
      shown.push_back(p.name);
    } else if (p.rect.x + p.rect.width < body->at.x) {
      shown.push_back("<" + p.name);
    } else {
      shown.push_back((p.rect.y > body->at.y ? "^" : "_") + p.name);
    }
    EXPECT_FLOAT_EQ(p.rect.height, kText);
    EXPECT_GE(p.rect.width, kChar * static_cast<float>(p.name.size()));
  }
  EXPECT_EQ(shown, GetParam().shown);
  for (size_t i = 0; i < placed.size(); ++i) {
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const ScreenRect& a = placed[i].rect;
      const ScreenRect& b = placed[j].rect;
      EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                   b.y < a.y + a.height)
          << placed[i].name << " overlaps " << placed[j].name;
    }
  }
}

Candidate Body(const char* name, Vec2 at, float size, float pixelRadius = 2.0f) {
  Candidate c;
  c.name = name;
  c.at = at;
  c.size = size;
  c.pixelRadius = pixelRadius;
  return c;
}

Candidate Moon(const char* name, Vec2 at, Vec2 planetAt) {
  Candidate c = Body(name, at, 1.0f);
  c.moon = true;
  c.planetAt = planetAt;
  return c;
}

const ArrangeRow kArrangeRows[] = {
    {"apart", {Body("Mars", {100, 100}, 3), Body("Venus", {400, 300}, 6)}, {}, {"Venus", "Mars"}},
    // Venus's name would cover Mercury: it goes to the left, and Mercury's to its right.
    {"a_body_on_the_right",
     {Body("Mercury", {430, 300}, 2), Body("Venus", {400, 300}, 6)},
     {},
     {"<Venus", "Mercury"}},
    // Hemmed in on both sides by larger bodies' names: no name at all.
    {"hemmed_in",
     {Body("Io", {400, 300}, 1), Body("Jupiter", {300, 300}, 70), Body("Saturn", {415, 300}, 58)},
     {},
     {"Jupiter", "Saturn"}},
    // Both sides taken by the controls: above the body, or else below it.
    {"sides_taken",
     {Body("Vesta", {400, 300}, 1)},
     {{300, 295, 98, 10}, {402, 295, 100, 10}},
     {"^Vesta"}},
    {"sides_and_top_taken",
     {Body("Vesta", {400, 300}, 1)},
     {{300, 295, 98, 10}, {402, 295, 100, 10}, {350, 306, 100, 30}},
     {"_Vesta"}},
    // A big disc needs no name.
    {"big_disc",
     {Body("Sun", {400, 300}, 700, 60.0f), Body("Earth", {100, 100}, 6)},
     {},
     {"Earth"}},
    {"off_the_edge",
     {Body("Eris", {795, 300}, 1), Body("Pluto", {5, 300}, 1)},
     {},
     {"<Eris", "Pluto"}},
    {"moon_on_its_planet",
     {Body("Earth", {400, 300}, 6), Moon("Moon", {405, 302}, {400, 300})},
     {},
     {"Earth"}},
    {"moon_clear_of_its_planet",
     {Body("Earth", {400, 300}, 6), Moon("Moon", {400, 360}, {400, 300})},
     {},
     {"Earth", "Moon"}},
    // The controls' rectangles are no place for names.
    {"under_a_panel",
     {Body("Mars", {100, 100}, 3), Body("Ceres", {600, 500}, 1)},
     {{0, 0, 300, 150}},
     {"Ceres"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, ArrangeTest, ::testing::ValuesIn(kArrangeRows),
                         [](const auto& row) { return std::string(row.param.name); });

constexpr const char* kSystem =
    "Name=Sun\nCategory=Star\nRadius=2\nCREATE\n"
    "Name=Earth\nCategory=Planet\nRadius=1\nParent=Sun\nDistant=300\nPeriod=10000\n"
    "Direction=1,0,0\nPeriodDirection=0,0,-1\nCREATE\n"
    // Beyond the Earth as the ship first looks at it, from its start above and behind the Sun.
    "Name=Mars\nCategory=Planet\nRadius=0.5\nParent=Sun\nDistant=950.6\nPeriod=20000\n"
    "Direction=900,-60,300\nPeriodDirection=0,1,0\nCREATE\n"
    "END\n";

class ExplorerLabelsTest : public ::testing::Test {
 protected:
  ~ExplorerLabelsTest() override { Preferences::Reset(); }
  ExplorerLabelsTest() {
    Preferences::Reset();
    world.SetSystemData(kSystem);
    system = &world.AddSystemRoot();
    system->AnimationEnabled = true;
    ship = &ExplorerShip::Build(world.GetScene(), system->GetSceneObject());
    world.Step(40);
  }
  // The label buttons that show, by body name.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (const char* name : {"Sun", "Earth", "Mars"}) {
      SceneObject* label = world.GetScene().Find("Label " + std::string(name));
      if (label != nullptr && label->ActiveInHierarchy()) names.push_back(name);
    }
    return names;
  }

  testing::TestWorld world;
  SolarSystemHandler* system = nullptr;
  ShipInterface* ship = nullptr;
};

TEST_F(ExplorerLabelsTest, ANameFliesThereAndTheLabelsButtonHidesThemAll) {
  // The ship sits close to the Earth: the Earth is a disc, Mars beyond it a small named dot.
  ASSERT_EQ(ship->Target, system->FindTarget("Earth"));
  std::vector<std::string> shown = Shown();
  ASSERT_NE(std::find(shown.begin(), shown.end(), "Mars"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Earth"), shown.end()) << "a big disc";

  UiButton& toggle = *world.GetScene().Find("LabelsButton")->GetComponent<UiButton>();
  toggle.Click();
  world.Step();
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Preferences::GetInt("explorer_labels"), 0);
  toggle.Click();
  world.Step();
  EXPECT_EQ(Shown(), shown);
  EXPECT_EQ(Preferences::GetInt("explorer_labels"), 1);

  world.GetScene().Find("Label Mars")->GetComponent<UiButton>()->Click();
  world.Step(70);
  EXPECT_EQ(ship->Target, system->FindTarget("Mars"));
  EXPECT_EQ(ship->lastSelected, system->FindTarget("Mars"));
}

TEST_F(ExplorerLabelsTest, TheOrbitsButtonSwitchesTheLinesOffAndOn) {
  auto drawn = [this] {
    int count = 0;
    for (LineRenderer* line :
         world.GetScene().Find("Guides")->GetComponentsInChildren<LineRenderer>(true)) {
      count += line->enabled ? 1 : 0;
    }
    return count;
  };
  const int before = drawn();
  EXPECT_GT(before, 0);
  UiButton& toggle = *world.GetScene().Find("OrbitsButton")->GetComponent<UiButton>();
  toggle.Click();
  world.Step();
  EXPECT_EQ(drawn(), 0);
  toggle.Click();
  world.Step();
  EXPECT_EQ(drawn(), before);
}

TEST(ExplorerGuides, StartAsTheStoredPreferencesLeftThem) {
  Preferences::Reset();
  Preferences::SetInt("explorer_orbits", 0);
  testing::TestWorld world;
  world.SetSystemData(kSystem);
  SolarSystemHandler& system = world.AddSystemRoot();
  ExplorerShip::Build(world.GetScene(), system.GetSceneObject());
  world.Step(40);
  SceneObject& guides = *world.GetScene().Find("Guides");
  EXPECT_FALSE(guides.GetComponent<OrbitLines>()->shown);
  EXPECT_TRUE(guides.GetComponent<BodyLabels>()->shown) << "never stored: on";
  for (LineRenderer* line : guides.GetComponentsInChildren<LineRenderer>(true)) {
    EXPECT_FALSE(line->enabled);
  }
  Preferences::Reset();
}

// A planet with moons from just off its globe to far out, and a planet beyond it.
constexpr const char* kMoonSystem =
    "Name=Sun\nCategory=Star\nRadius=2\nCREATE\n"
    "Name=Jove\nCategory=Planet\nRadius=1\nParent=Sun\nDistant=300\nPeriod=10000\n"
    "Direction=1,0,0\nPeriodDirection=0,0,-1\nCREATE\n"
    "Name=Io\nCategory=Moon\nRadius=0.1\nParent=Jove\nDistant=3\nPeriod=-2\n"
    "Direction=0,0,1\nPeriodDirection=1,0,0\nCREATE\n"
    "Name=Europa\nCategory=Moon\nRadius=0.1\nParent=Jove\nDistant=8\nPeriod=4\n"
    "Direction=0,1,0\nPeriodDirection=1,0,0\nCREATE\n"
    "Name=Callisto\nCategory=Moon\nRadius=0.1\nParent=Jove\nDistant=25\nPeriod=16\n"
    "Direction=1,0,1\nPeriodDirection=0,1,0\nCREATE\n"
    "Name=Far\nCategory=Planet\nRadius=0.5\nParent=Sun\nDistant=600\nPeriod=20000\n"
    "Direction=1,0,0.1\nPeriodDirection=0,1,0\nCREATE\n"
    "END\n";

struct MoonViewRow {
  const char* name;
  // The eye and the point looked at, from Jove.
  Vec3 eye;
  Vec3 look;
  // Whether any moon is named from there.
  bool moonsNamed;
};

const MoonViewRow kMoonViews[] = {
    {"far_moons_over_the_planet", {0.0f, 2000.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, false},
    // The outer moon a little over the two label heights from the planet that name it.
    {"outer_moon_just_clear", {0.0f, 333.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true},
    {"near_moons_apart", {0.0f, 60.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, true},
    {"planet_at_the_edge", {0.0f, 80.0f, 0.0f}, {45.0f, 0.0f, 0.0f}, true},
    {"planet_at_the_far_edge", {0.0f, 1000.0f, 0.0f}, {550.0f, 0.0f, 0.0f}, false},
    {"eye_among_the_moons", {0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 30.0f}, true},
    {"planet_behind_the_eye", {0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, -30.0f}, false},
    {"looking_away", {0.0f, 40.0f, 0.0f}, {0.0f, 100.0f, 0.0f}, false},
};

class MoonLabelsTest : public ::testing::TestWithParam<MoonViewRow> {
 protected:
  MoonLabelsTest() {
    world.SetSystemData(kMoonSystem);
    system = &world.AddSystemRoot();
    system->AnimationEnabled = true;
    SceneObject& eye = world.GetScene().CreateObject("Camera");
    camera = &eye.AddComponent<Camera>();
    camera->isMain = true;
    SceneObject& canvas = world.GetScene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    labels = &world.GetScene().CreateObject("Guides").AddComponent<BodyLabels>();
    labels->system = system;
    labels->canvas = &canvas;
    world.Step(5);
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (const char* name : {"Sun", "Jove", "Io", "Europa", "Callisto", "Far"}) {
      SceneObject* label = world.GetScene().Find("Label " + std::string(name));
      if (label != nullptr && label->ActiveInHierarchy()) names.push_back(name);
    }
    return names;
  }

  testing::TestWorld world;
  SolarSystemHandler* system = nullptr;
  Camera* camera = nullptr;
  BodyLabels* labels = nullptr;
};

TEST_P(MoonLabelsTest, PassingOverAPlanetsMoonsNamesWhatLookingAtEveryMoonNames) {
  const MoonViewRow& row = GetParam();
  const Vec3 jove = system->FindTarget("Jove")->GetTransform().Position();
  camera->GetTransform().SetPosition(jove + row.eye);
  camera->GetTransform().LookAt(jove + row.look, Vec3::Forward());
  world.Step();
  const std::vector<std::string> grouped = Shown();
  // With the motion stopped nothing moves, and every body is looked at one by one.
  system->AnimationEnabled = false;
  world.Step();
  EXPECT_EQ(grouped, Shown());
  const bool moonNamed = std::any_of(grouped.begin(), grouped.end(), [](const std::string& n) {
    return n == "Io" || n == "Europa" || n == "Callisto";
  });
  EXPECT_EQ(moonNamed, row.moonsNamed);
}

INSTANTIATE_TEST_SUITE_P(Rows, MoonLabelsTest, ::testing::ValuesIn(kMoonViews),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
