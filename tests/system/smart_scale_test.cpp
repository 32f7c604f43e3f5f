// The compressed ("Smart") sizes and orbits, on worked numbers and on degenerate systems.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bodies/planet_handler.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

using testing::TestWorld;

// Members are public because the row lambdas further down are not members, yet they call Place and
// set system through a SmartScaleTest reference. Smart mode is chosen in the constructor, before a
// test has placed a body.
class SmartScaleTest : public ::testing::Test {
 public:
  SmartScaleTest() {
    system.SystemMode = SolarSystemHandler::SystemModes::Smart;
    system.AnimationEnabled = true;
  }

  // A null parent makes the system root the body's Parent. The scene object is created with the
  // root's scene object in both cases, so orbiting another body is expressed through the Parent
  // field.
  PlanetHandler& Place(const std::string& name, const std::string& category, float radius,
                       float distant = 0.0f, PlanetHandler* parent = nullptr) {
    SceneObject& object = world.GetScene().CreateObject(name, &system.GetSceneObject());
    auto& body = object.AddComponent<PlanetHandler>();
    body.Name = name;
    body.Category = category;
    body.Radius = radius;
    body.Distant = distant;
    body.Parent = parent != nullptr ? &parent->GetSceneObject() : &system.GetSceneObject();
    // Order of placement matters: the degenerate test reads bodies[0] as the parent and bodies[1]
    // as its first child.
    bodies.push_back(&body);
    return body;
  }
  // Computes the compressed values and lets every body rebuild and move.
  void Compute() {
    // Call this after the last Place. One step runs with the bodies in place before the reset flag
    // goes up, and three more follow before results are read.
    world.Step();
    system.ResetAll = true;
    world.Step(3);
  }

  // Must stay declared above system, whose initializer calls into it; members are constructed in
  // order of declaration.
  TestWorld world;
  SolarSystemHandler& system = world.AddSystemRoot(false);
  std::vector<PlanetHandler*> bodies;
};

TEST_F(SmartScaleTest, LaysOutTheWorkedExample) {
  // A giant that orbits the root sets the largest radius (10000) without taking part in the
  // layout; the star and its two children then get compressed radii of 10 and 1.
  Place("Giant", "Planet", 10000.0f);
  PlanetHandler& star = Place("Star", "Star", 200.0f);
  PlanetHandler& first = Place("First", "Planet", 2.0f, 1.0f, &star);
  PlanetHandler& second = Place("Second", "Planet", 2.0f, 16.0f, &star);
  Compute();
  // The radii fit a square root: 200 is 100 times 2, yet the compressed sizes stand 10 to 1. They
  // are asserted before the distances, which are sums containing them.
  ASSERT_NEAR(star.CustomRadius, 10.0f, 1e-3f);
  ASSERT_NEAR(first.CustomRadius, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(system.MaxDistant, 16.0f);
  // The numbers fit a gap of 1000 times the fourth root of step / MaxDistant. First has step 1, so
  // the root of 1/16 is 0.5, the gap 500, and 10 + 500 + 1 = 511. Second has step 16 - 1 = 15, a
  // gap of about 984, and 511 + 1 + 984 + 1 = 1497. The star's group radius then reaches Second's
  // far edge, 1497 + 1.
  EXPECT_NEAR(first.CustomDistant, 511.0f, 1e-2f);
  EXPECT_NEAR(second.CustomDistant, 1497.0f, 0.1f);
  EXPECT_NEAR(star.CustomGroupRadius, 1498.0f, 0.1f);
  EXPECT_FLOAT_EQ(star.CustomDistant, -1.0f);  // top level: not laid out
}

TEST_F(SmartScaleTest, RingsAndCloudsKeepTheirRealSizeAgainstTheirPlanet) {
  PlanetHandler& star = Place("Star", "Star", 700.0f);
  PlanetHandler& planet = Place("Planet", "Planet", 58.0f, 1400.0f, &star);
  PlanetHandler& rings = Place("Rings", "Ring", 140.0f, 0.0f, &planet);
  PlanetHandler& clouds = Place("Clouds", "Clouds", 59.0f, 0.0f, &planet);
  // By square root the moon comes to about 0.21 of its planet, against 0.043 by real size; the
  // check for more than twice the real ratio tells the two apart.
  PlanetHandler& moon = Place("Moon", "Moon", 2.5f, 1200.0f, &planet);
  Compute();
  ASSERT_GT(planet.CustomRadius, 0.0f);
  // The ratio is linear, 140 / 58 = 2.41. A square root would give 1.55 and draw the rings in
  // towards the globe.
  EXPECT_NEAR(rings.CustomRadius / planet.CustomRadius, 140.0f / 58.0f, 1e-4f);
  EXPECT_NEAR(clouds.CustomRadius / planet.CustomRadius, 59.0f / 58.0f, 1e-4f);
  // Drawn sizes follow: the rings end outside the globe, the clouds just above it.
  EXPECT_NEAR(rings.CurrentRadius() / planet.CurrentRadius(), 140.0f / 58.0f, 1e-4f);
  // Other bodies keep the compressed size of their own radius, and moons go round outside the
  // rings.
  EXPECT_GT(moon.CustomRadius / planet.CustomRadius, 2.5f / 58.0f * 2.0f);
  EXPECT_GT(moon.CustomDistant - moon.CustomRadius, rings.CustomRadius);
}

TEST_F(SmartScaleTest, EqualDistancesPutTheSecondRightBeyondTheFirst) {
  PlanetHandler& star = Place("Star", "Star", 16.0f);
  PlanetHandler& first = Place("First", "Planet", 4.0f, 9.0f, &star);
  PlanetHandler& second = Place("Second", "Planet", 4.0f, 9.0f, &star);
  Compute();
  // Equal distances make a step of 0 and so no gap: the two bodies just touch.
  EXPECT_NEAR(second.CustomDistant, first.CustomDistant + first.CustomRadius + second.CustomRadius,
              1e-3f);
}

struct DegenerateRow {
  const char* name;
  std::function<void(SmartScaleTest&)> build;
  // The first child's compressed distance when its gap shows as nothing: right beyond its
  // parent's radius.
  bool gapIsNothing;
  // When false, sizes are left unchecked apart from being finite; it does not demand a size above
  // zero.
  bool sizesAreNothing;
};

class DegenerateSmartTest : public SmartScaleTest,
                            public ::testing::WithParamInterface<DegenerateRow> {};

TEST_P(DegenerateSmartTest, GivesNoGapOrSizeAndKeepsEveryBodyFinite) {
  GetParam().build(*this);
  Compute();
  // Stops here if a row placed too few bodies, since bodies[0] and bodies[1] are indexed below.
  ASSERT_GE(bodies.size(), 2u);
  for (PlanetHandler* body : bodies) {
    SCOPED_TRACE(body->Name);
    EXPECT_TRUE(std::isfinite(body->CustomRadius));
    EXPECT_TRUE(std::isfinite(body->CustomGroupRadius));
    EXPECT_TRUE(std::isfinite(body->CustomDistant));
    const Vec3 position = body->GetTransform().Position();
    const Vec3 scale = body->GetTransform().WorldScale();
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) &&
                std::isfinite(position.z));
    EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z));
    if (GetParam().sizesAreNothing) {
      EXPECT_EQ(body->CustomRadius, 0.0f);
    }
  }
  const PlanetHandler& parent = *bodies[0];
  const PlanetHandler& child = *bodies[1];
  if (GetParam().gapIsNothing) {
    EXPECT_FLOAT_EQ(child.CustomDistant, parent.CustomRadius + child.CustomGroupRadius);
  } else {
    // The extra 1 keeps a rounding difference from passing as a gap.
    EXPECT_GT(child.CustomDistant, parent.CustomRadius + child.CustomGroupRadius + 1.0f);
  }
}

const DegenerateRow kDegenerateRows[] = {
    {"no_body_counts_for_sizes",
     [](SmartScaleTest& t) {
       PlanetHandler& ring = t.Place("Halo", "Ring", 5.0f);
       t.Place("Dust", "Ring", 1.0f, 4.0f, &ring);
     },
     true, true},
    {"no_body_counts_for_distances",
     [](SmartScaleTest& t) {
       PlanetHandler& star = t.Place("Star", "Star", 5.0f);
       t.Place("Cloud", "Clouds", 1.0f, 4.0f, &star);
     },
     true, false},
    {"root_multiplier_zero",
     [](SmartScaleTest& t) {
       // Zero on the root takes away sizes as well as gaps, whereas zero on a single body, in the
       // next row, is expected to close that body's gap.
       t.system.DistantCustomMultiplier = 0.0f;
       PlanetHandler& star = t.Place("Star", "Star", 5.0f);
       t.Place("Planet", "Planet", 1.0f, 4.0f, &star);
     },
     true, true},
    {"own_multiplier_zero",
     [](SmartScaleTest& t) {
       PlanetHandler& star = t.Place("Star", "Star", 5.0f);
       PlanetHandler& planet = t.Place("Planet", "Planet", 1.0f, 4.0f, &star);
       planet.DistantMetric = PlanetMetric::Custom;
       planet.DistantCustomMultiplier = 0.0f;
     },
     true, false},
    {"negative_distance",
     [](SmartScaleTest& t) {
       PlanetHandler& star = t.Place("Star", "Star", 5.0f);
       t.Place("Inside", "Planet", 1.0f, -4.0f, &star);
       // Gives the system a positive largest distance, 9, so the missing gap of Inside comes from
       // its own negative distance and not from the lack of a maximum.
       t.Place("Outside", "Planet", 1.0f, 9.0f, &star);
     },
     true, false},
    {"negative_radius",
     [](SmartScaleTest& t) {
       PlanetHandler& star = t.Place("Star", "Star", 5.0f);
       // A square root of -1 would be NaN, which the finite checks would catch. The distance is
       // ordinary, so the gap must still show.
       t.Place("Odd", "Planet", -1.0f, 4.0f, &star);
     },
     false, false},
    {"healthy_system_for_comparison",
     [](SmartScaleTest& t) {
       PlanetHandler& star = t.Place("Star", "Star", 5.0f);
       t.Place("Planet", "Planet", 1.0f, 4.0f, &star);
     },
     false, false},
};

INSTANTIATE_TEST_SUITE_P(Rows, DegenerateSmartTest, ::testing::ValuesIn(kDegenerateRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
