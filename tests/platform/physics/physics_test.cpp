#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/quat.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/resources/resource_store.h"
#include "support/temp_dir.h"

namespace solar {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

SceneObject& Sphere(Scene& scene, const std::string& name, Vec3 position, float radius = 0.5f,
                    SceneObject* parent = nullptr) {
  SceneObject& object = scene.CreateObject(name, parent);
  object.GetTransform().SetPosition(position);
  object.AddComponent<SphereCollider>().radius = radius;
  return object;
}

SceneObject& Box(Scene& scene, const std::string& name, Vec3 position, Vec3 size) {
  SceneObject& object = scene.CreateObject(name);
  object.GetTransform().SetPosition(position);
  object.AddComponent<BoxCollider>().size = size;
  return object;
}

struct RayCase {
  const char* name;
  std::function<void(Scene&)> build;
  Ray ray;
  float maxDistance;
  // Empty: nothing is hit.
  std::string hitObject;
  float distance;
  // The object carrying the physics body the hit belongs to; empty: none.
  std::string bodyObject;
};

// Test names and failure messages show the row by its name.
void PrintTo(const RayCase& row, std::ostream* os) {
  *os << row.name;
}

class RayCastTest : public ::testing::TestWithParam<RayCase> {
 protected:
  testing::TempDir dir_;
  ResourceStore store_{dir_.Path()};
  Runtime runtime_{store_};
};

TEST_P(RayCastTest, FindsTheNearestEnabledColliderOnAnActiveObject) {
  const RayCase& c = GetParam();
  Scene& scene = runtime_.GetScene();
  c.build(scene);
  const std::optional<RaycastHit> hit = Physics::RayCast(scene, c.ray, c.maxDistance);
  if (c.hitObject.empty()) {
    EXPECT_FALSE(hit.has_value()) << "hit " << hit->object->Name();
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->Name(), c.hitObject);
  EXPECT_EQ(&hit->collider->GetSceneObject(), hit->object);
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  const Vec3 expectedPoint = c.ray.origin + Normalize(c.ray.direction) * c.distance;
  EXPECT_NEAR((hit->point - expectedPoint).Length(), 0.0f, 1e-4f);
  if (c.bodyObject.empty()) {
    EXPECT_EQ(hit->body, nullptr);
  } else {
    ASSERT_NE(hit->body, nullptr);
    EXPECT_EQ(hit->body->GetSceneObject().Name(), c.bodyObject);
  }
}

const Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};

INSTANTIATE_TEST_SUITE_P(
    Scenes, RayCastTest,
    ::testing::Values(
        RayCase{"SphereHit", [](Scene& s) { Sphere(s, "Ball", {0, 0, 0}); }, kAlongZ, kInfinity,
                "Ball", 9.5f, ""},
        RayCase{"SphereMissedBeside", [](Scene& s) { Sphere(s, "Ball", {0.6f, 0, 0}); }, kAlongZ,
                kInfinity, "", 0, ""},
        RayCase{"SphereBehindTheRay", [](Scene& s) { Sphere(s, "Ball", {0, 0, -20}); }, kAlongZ,
                kInfinity, "", 0, ""},
        RayCase{"UnnormalisedDirectionGivesWorldDistance",
                [](Scene& s) { Sphere(s, "Ball", {0, 0, 0}); },
                Ray{{0, 0, -10}, {0, 0, 40}}, kInfinity, "Ball", 9.5f, ""},
        RayCase{"ZeroDirectionHitsNothing", [](Scene& s) { Sphere(s, "Ball", {0, 0, -10}); },
                Ray{{0, 0, -10}, {0, 0, 0}}, kInfinity, "", 0, ""},
        // Made far one first, so that hierarchy order would pick the wrong one.
        RayCase{"NearestOfTwo",
                [](Scene& s) {
                  Sphere(s, "Far", {0, 0, 5});
                  Sphere(s, "Near", {0, 0, 0});
                },
                kAlongZ, kInfinity, "Near", 9.5f, ""},
        RayCase{"InsideHitsAtZero", [](Scene& s) { Sphere(s, "Ball", {0, 0, -10}, 2.0f); },
                kAlongZ, kInfinity, "Ball", 0.0f, ""},
        // Radius 0.5 scaled by the largest component (4), whatever the other axes say.
        RayCase{"ScaledSphereUsesTheLargestScale",
                [](Scene& s) {
                  Sphere(s, "Ball", {0, 0, 0}).GetTransform().SetLocalScale({1, 4, 0.5f});
                },
                kAlongZ, kInfinity, "Ball", 8.0f, ""},
        // A collider that follows its scale is that scale's ellipsoid: semi-axis 0.25 along z.
        RayCase{"EllipsoidTakesTheScaleOfEachAxis",
                [](Scene& s) {
                  SceneObject& ball = Sphere(s, "Ball", {0, 0, 0});
                  ball.GetTransform().SetLocalScale({1, 4, 0.5f});
                  ball.GetComponent<SphereCollider>()->ellipsoid = true;
                },
                kAlongZ, kInfinity, "Ball", 9.75f, ""},
        // Turned a quarter about x, the short axis lies along y: a ray along z meets the long
        // one (4 x 0.5 = 2).
        RayCase{"EllipsoidTurnsWithItsObject",
                [](Scene& s) {
                  SceneObject& ball = Sphere(s, "Ball", {0, 0, 0});
                  ball.GetTransform().SetLocalScale({1, 0.5f, 4});
                  ball.GetTransform().SetRotation(Quat::AngleAxis(90.0f, {1, 0, 0}));
                  ball.GetComponent<SphereCollider>()->ellipsoid = true;
                },
                kAlongZ, kInfinity, "Ball", 9.75f, ""},
        // Over the pole of a flattened globe, inside the sphere round its equator, misses.
        RayCase{"RayOverAFlattenedPoleMisses",
                [](Scene& s) {
                  SceneObject& ball = Sphere(s, "Ball", {0, 0, 0});
                  ball.GetTransform().SetLocalScale({2, 1.6f, 2});
                  ball.GetComponent<SphereCollider>()->ellipsoid = true;
                },
                Ray{{0, 0.9f, -10}, {0, 0, 1}}, kInfinity, "", 0, ""},
        // The ray passes the box's corner farthest from the object's origin, a corner
        // neither of its two extreme corners (low, high) reaches as far as.
        RayCase{"OffCentreBoxUnderAParentHitAtItsFarCorner",
                [](Scene& s) {
                  SceneObject& parent = s.CreateObject("Parent");
                  SceneObject& box = s.CreateObject("Box", &parent);
                  box.GetTransform().SetLocalPosition({2.9f, -2.9f, 0});
                  auto& collider = box.AddComponent<BoxCollider>();
                  collider.center = {-1, 1, 0};
                  collider.size = {4, 4, 4};
                },
                kAlongZ, kInfinity, "Box", 8.0f, ""},
        RayCase{"SphereScaledByItsParent",
                [](Scene& s) {
                  SceneObject& parent = s.CreateObject("Parent");
                  parent.GetTransform().SetLocalScale({3, 3, 3});
                  Sphere(s, "Ball", {0, 0, 0}, 0.5f, &parent);
                },
                kAlongZ, kInfinity, "Ball", 8.5f, ""},
        RayCase{"OffsetCentreMovesWithTheObject",
                [](Scene& s) {
                  SceneObject& ball = Sphere(s, "Ball", {0, 0, 0});
                  ball.GetComponent<SphereCollider>()->center = {0, 0, 2};
                  ball.GetTransform().SetLocalScale({2, 2, 2});
                },
                kAlongZ, kInfinity, "Ball", 13.0f, ""},
        RayCase{"BoxHit", [](Scene& s) { Box(s, "Crate", {0, 0, 0}, {2, 2, 2}); }, kAlongZ,
                kInfinity, "Crate", 9.0f, ""},
        RayCase{"BoxMissedAbove", [](Scene& s) { Box(s, "Crate", {0, 1.5f, 0}, {2, 2, 2}); },
                kAlongZ, kInfinity, "", 0, ""},
        // A 2 x 2 x 2 box turned 45 degrees about y shows its edge: sqrt(2) from the centre.
        RayCase{"RotatedBoxShowsItsEdge",
                [](Scene& s) {
                  Box(s, "Crate", {0, 0, 0}, {2, 2, 2})
                      .GetTransform()
                      .SetRotation(Quat::AngleAxis(45.0f, Vec3::Up()));
                },
                kAlongZ, kInfinity, "Crate", 10.0f - std::sqrt(2.0f), ""},
        // Thin along z until turned: rotated 90 degrees about y, its long x side faces the ray.
        RayCase{"RotatedScaledBox",
                [](Scene& s) {
                  SceneObject& crate = Box(s, "Crate", {0, 0, 0}, {1, 1, 1});
                  crate.GetTransform().SetLocalScale({6, 1, 0.2f});
                  crate.GetTransform().SetRotation(Quat::AngleAxis(90.0f, Vec3::Up()));
                },
                kAlongZ, kInfinity, "Crate", 7.0f, ""},
        RayCase{"InsideABox", [](Scene& s) { Box(s, "Room", {0, 0, -10}, {4, 4, 4}); }, kAlongZ,
                kInfinity, "Room", 0.0f, ""},
        RayCase{"ParallelToTheBoxFacesOutside",
                [](Scene& s) { Box(s, "Crate", {0, 1.0001f + 0.5f, 0}, {1, 1, 1}); }, kAlongZ,
                kInfinity, "", 0, ""},
        RayCase{"InactiveObjectIsSkipped",
                [](Scene& s) {
                  Sphere(s, "Hidden", {0, 0, 0}).SetActive(false);
                  Sphere(s, "Behind", {0, 0, 5});
                },
                kAlongZ, kInfinity, "Behind", 14.5f, ""},
        RayCase{"ChildOfAnInactiveObjectIsSkipped",
                [](Scene& s) {
                  SceneObject& parent = s.CreateObject("Off");
                  Sphere(s, "Child", {0, 0, 0}, 0.5f, &parent);
                  parent.SetActive(false);
                },
                kAlongZ, kInfinity, "", 0, ""},
        RayCase{"DisabledColliderIsSkipped",
                [](Scene& s) {
                  Sphere(s, "Off", {0, 0, 0}).GetComponent<SphereCollider>()->enabled = false;
                  Box(s, "OffBox", {0, 0, 1}, {1, 1, 1}).GetComponent<BoxCollider>()->enabled =
                      false;
                  Sphere(s, "Behind", {0, 0, 5});
                },
                kAlongZ, kInfinity, "Behind", 14.5f, ""},
        RayCase{"DestroyedObjectIsSkipped",
                [](Scene& s) {
                  s.Destroy(Sphere(s, "Gone", {0, 0, 0}));
                  Sphere(s, "Behind", {0, 0, 5});
                },
                kAlongZ, kInfinity, "Behind", 14.5f, ""},
        RayCase{"BodyOnTheObject",
                [](Scene& s) { Sphere(s, "Planet", {0, 0, 0}).AddComponent<PhysicsBody>(); },
                kAlongZ, kInfinity, "Planet", 9.5f, "Planet"},
        RayCase{"BodyOnTheNearestAncestor",
                [](Scene& s) {
                  SceneObject& ship = s.CreateObject("Ship");
                  ship.AddComponent<PhysicsBody>();
                  SceneObject& hull = s.CreateObject("Hull", &ship);
                  hull.AddComponent<PhysicsBody>();
                  SceneObject& bay = s.CreateObject("Bay", &hull);
                  Sphere(s, "Hatch", {0, 0, 0}, 0.5f, &bay);
                },
                kAlongZ, kInfinity, "Hatch", 9.5f, "Hull"},
        RayCase{"BodyOnAChildDoesNotCount",
                [](Scene& s) {
                  SceneObject& planet = Sphere(s, "Planet", {0, 0, 0});
                  s.CreateObject("Moon", &planet).AddComponent<PhysicsBody>();
                },
                kAlongZ, kInfinity, "Planet", 9.5f, ""},
        RayCase{"WithinMaxDistance", [](Scene& s) { Sphere(s, "Ball", {0, 0, 0}); }, kAlongZ,
                9.5f, "Ball", 9.5f, ""},
        RayCase{"BeyondMaxDistance", [](Scene& s) { Sphere(s, "Ball", {0, 0, 0}); }, kAlongZ,
                9.4f, "", 0, ""},
        RayCase{"MaxDistanceSkipsTheFarButKeepsTheNear",
                [](Scene& s) {
                  Sphere(s, "Far", {0, 0, 10});
                  Sphere(s, "Near", {0, 0, -5});
                },
                kAlongZ, 6.0f, "Near", 4.5f, ""},
        RayCase{"NegativeMaxDistanceHitsNothing",
                [](Scene& s) { Sphere(s, "Ball", {0, 0, -10}, 2.0f); }, kAlongZ, -1.0f, "", 0,
                ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RayCastOrderTest, TwoAtTheSameDistanceGiveTheFirstInHierarchyOrder) {
  testing::TempDir dir;
  ResourceStore store(dir.Path());
  Runtime runtime(store);
  Scene& scene = runtime.GetScene();
  SceneObject& first = Sphere(scene, "First", {0, 0, 0});
  Box(scene, "Second", {0, 0, 0}, {1, 1, 1});
  const std::optional<RaycastHit> hit = Physics::RayCast(scene, kAlongZ);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, &first);
}

// A field of rocks under a moved, turned and scaled parent: rays that miss the field's ring
// skip it whole, so every ray must still find what testing each rock on its own finds.
TEST(RayCastFieldTest, SkippingAFieldByItsBoundsFindsWhatTestingEachRockFinds) {
  testing::TempDir dir;
  ResourceStore store(dir.Path());
  Runtime runtime(store);
  Scene& scene = runtime.GetScene();
  std::mt19937 random(7);
  auto uniform = [&random](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  SceneObject& field = scene.CreateObject("Field");
  field.GetTransform().SetPosition({5, -3, 8});
  field.GetTransform().SetRotation(Quat::Euler({20, 35, -10}));
  field.GetTransform().SetLocalScale({2, 2, 2});
  struct Rock {
    Vec3 centre;
    float radius;
    SceneObject* object;
  };
  std::vector<Rock> rocks;
  for (int i = 0; i < 200; ++i) {
    const float angle = uniform(0.0f, 6.2831853f);
    const float along = 20.0f + uniform(-2.0f, 2.0f);
    const Vec3 local{along * std::cos(angle), uniform(-1.5f, 1.5f), along * std::sin(angle)};
    SceneObject& rock = Sphere(scene, "Rock" + std::to_string(i), {}, 0.5f, &field);
    rock.GetTransform().SetLocalPosition(local);
    rock.GetTransform().SetLocalScale(Vec3(1, 1, 1) * uniform(0.5f, 1.5f));
    const Transform& t = rock.GetTransform();
    rocks.push_back({t.Position(), 0.5f * t.WorldScale().MaxComponent(), &rock});
  }
  Sphere(scene, "Sun", {5, -3, 8}, 3.0f);
  // Beyond the ring on one side, so that many rays pass a rock before they reach it.
  const Vec3 wallCentre{125, -3, 8};
  Sphere(scene, "Wall", wallCentre, 40.0f);

  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    // From near the field (inside its ring too) and from far away, in every direction.
    const Vec3 origin = Vec3(5, -3, 8) + Vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)) *
                                             (i % 2 == 0 ? 30.0f : 120.0f);
    Vec3 toward = Vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    if (i % 3 == 0) toward = rocks[i % rocks.size()].centre - origin;
    const Ray ray{origin, toward};
    const std::optional<RaycastHit> hit = Physics::RayCast(scene, ray);

    const Ray unit{origin, toward.Normalized()};
    float nearest = kInfinity;
    for (const Rock& rock : rocks) {
      const Vec3 to = rock.centre - unit.origin;
      const float along = Dot(to, unit.direction);
      const float miss = (to - unit.direction * along).SqrLength();
      if (to.SqrLength() <= rock.radius * rock.radius) {
        nearest = 0.0f;
      } else if (along >= 0.0f && miss <= rock.radius * rock.radius) {
        nearest = std::min(nearest, along - std::sqrt(rock.radius * rock.radius - miss));
      }
    }
    for (const Rock& body :
         {Rock{Vec3(5, -3, 8), 3.0f, nullptr}, Rock{wallCentre, 40.0f, nullptr}}) {
      const Vec3 to = body.centre - unit.origin;
      const float along = Dot(to, unit.direction);
      const float miss = (to - unit.direction * along).SqrLength();
      if (to.SqrLength() <= body.radius * body.radius) {
        nearest = 0.0f;
      } else if (along >= 0.0f && miss <= body.radius * body.radius) {
        nearest = std::min(nearest, along - std::sqrt(body.radius * body.radius - miss));
      }
    }

    if (nearest == kInfinity) {
      EXPECT_FALSE(hit.has_value()) << "ray " << i;
    } else {
      ASSERT_TRUE(hit.has_value()) << "ray " << i;
      EXPECT_NEAR(hit->distance, nearest, 1e-3f) << "ray " << i;
      ++hits;
    }
  }
  // Both kinds of ray were tried.
  EXPECT_GT(hits, 400);
  EXPECT_LT(hits, 1950);
}

// A field's rocks are first measured against the ray in the field's space; rays that pass a
// rock just inside or just outside its edge must be told apart there as in the world, also far
// from the world's origin and under a squashed parent, and a rock that moved is found where it
// is now.
struct FieldPlacement {
  const char* name;
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};

void PrintTo(const FieldPlacement& row, std::ostream* os) {
  *os << row.name;
}

class RayCastFieldEdgeTest : public ::testing::TestWithParam<FieldPlacement> {};

TEST_P(RayCastFieldEdgeTest, GrazingRaysHitOnlyWithinTheEdgeAndMovedRocksWhereTheyAre) {
  testing::TempDir dir;
  ResourceStore store(dir.Path());
  Runtime runtime(store);
  Scene& scene = runtime.GetScene();
  SceneObject& field = scene.CreateObject("Field");
  field.GetTransform().SetPosition(GetParam().position);
  field.GetTransform().SetRotation(Quat::Euler(GetParam().euler));
  field.GetTransform().SetLocalScale(GetParam().scale);
  constexpr int kRocks = 64;
  std::vector<SceneObject*> rocks;
  for (int i = 0; i < kRocks; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kRocks;
    SceneObject& rock = Sphere(scene, "Rock" + std::to_string(i), {}, 0.5f, &field);
    rock.GetTransform().SetLocalPosition({20.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle)});
    rock.GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
    rocks.push_back(&rock);
  }
  const Transform& frame = field.GetTransform();
  // From the field's centre out through a point beside a rock, off to the side along the
  // field's own axis, where no other rock is.
  auto grazing = [&](const SceneObject& rock, float edges) {
    const Vec3 centre = rock.GetTransform().Position();
    const float radius = 0.5f * rock.GetTransform().Size();
    const Vec3 side = frame.Up().Normalized() * (radius * edges);
    const Vec3 origin = frame.Position();
    return Ray{origin, centre + side - origin};
  };
  for (int i = 0; i < kRocks; i += 7) {
    const std::optional<RaycastHit> inside = Physics::RayCast(scene, grazing(*rocks[i], 0.98f));
    ASSERT_TRUE(inside.has_value()) << rocks[i]->Name();
    EXPECT_EQ(inside->object, rocks[i]);
    const std::optional<RaycastHit> outside = Physics::RayCast(scene, grazing(*rocks[i], 1.02f));
    EXPECT_FALSE(outside.has_value()) << rocks[i]->Name();
  }

  const Ray before = grazing(*rocks[0], 0.0f);
  rocks[0]->GetTransform().SetLocalPosition({0.0f, 5.0f, 30.0f});
  const std::optional<RaycastHit> atOldPlace = Physics::RayCast(scene, before);
  EXPECT_FALSE(atOldPlace.has_value());
  const std::optional<RaycastHit> atNewPlace = Physics::RayCast(scene, grazing(*rocks[0], 0.0f));
  ASSERT_TRUE(atNewPlace.has_value());
  EXPECT_EQ(atNewPlace->object, rocks[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, RayCastFieldEdgeTest,
    ::testing::Values(FieldPlacement{"AtTheOrigin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                      FieldPlacement{"FarAndTurned", {398678, 20, -120000}, {0, 35, 0}, {1, 1, 1}},
                      FieldPlacement{"Squashed", {5, -3, 8}, {20, 35, -10}, {3, 0.5f, 3}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Colliders placed when read ----

// Puts a moon where it is when asked, as a body placed on read does.
class MoonPlacer : public TransformPlacer {
 public:
  MoonPlacer(const Transform& planet, Vec3 offset) : planet_(&planet), offset_(offset) {}
  void PlaceNow(Transform& transform) override {
    transform.SetPosition(planet_->Position() + offset_);
  }

 private:
  const Transform* planet_;
  Vec3 offset_;
};

class RayCastUnplacedTest : public ::testing::TestWithParam<int> {};

// Planets with moons whose places are due, each bound within its reach of its planet: a
// cast passes over the moons whose bounds the ray misses, and must find what it finds once
// every moon is placed. Under one parent in both sizes: tested one by one, and as a group.
TEST_P(RayCastUnplacedTest, FindsWhatItFindsWithEveryMoonPlaced) {
  testing::TempDir dir;
  ResourceStore store(dir.Path());
  Runtime runtime(store);
  Scene& scene = runtime.GetScene();
  std::mt19937 random(11);
  auto uniform = [&random](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  SceneObject& system = scene.CreateObject("System");
  std::vector<Transform*> moons;
  std::vector<std::unique_ptr<MoonPlacer>> placers;
  for (int i = 0; i < GetParam(); ++i) {
    const Vec3 at{uniform(-40, 40), uniform(-10, 10), uniform(20, 120)};
    SceneObject& planet = Sphere(scene, "Planet" + std::to_string(i), at, 1.0f, &system);
    for (int m = 0; m < 3; ++m) {
      const float distance = uniform(2, 6);
      const Vec3 offset =
          Vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)).Normalized() * distance;
      const float radius = uniform(0.2f, 0.8f);
      SceneObject& moon =
          Sphere(scene, "Moon" + std::to_string(i) + "_" + std::to_string(m), {}, radius, &system);
      Transform& transform = moon.GetTransform();
      placers.push_back(std::make_unique<MoonPlacer>(planet.GetTransform(), offset));
      transform.PlaceOnRead(placers.back().get());
      // The reach holds the whole collider.
      transform.SetBound(&planet.GetTransform(), distance + radius);
      moons.push_back(&transform);
    }
  }
  bool passedOver = false;
  bool hitAMoon = false;
  for (int r = 0; r < 300; ++r) {
    for (Transform* moon : moons) moon->PlacementDue();
    const Ray ray{{uniform(-5, 5), uniform(-5, 5), 0},
                  Vec3(uniform(-0.4f, 0.4f), uniform(-0.1f, 0.1f), 1.0f)};
    const std::optional<RaycastHit> lazy = Physics::RayCast(scene, ray);
    for (const Transform* moon : moons) passedOver |= moon->IsPlacementDue();
    for (const Transform* moon : moons) moon->Settle();
    const std::optional<RaycastHit> placed = Physics::RayCast(scene, ray);
    ASSERT_EQ(lazy.has_value(), placed.has_value()) << "ray " << r;
    if (placed) {
      EXPECT_EQ(lazy->object, placed->object) << "ray " << r;
      EXPECT_EQ(lazy->distance, placed->distance) << "ray " << r;
      hitAMoon |= placed->object->Name().starts_with("Moon");
    }
  }
  EXPECT_TRUE(passedOver) << "some moon's bound is off some ray";
  EXPECT_TRUE(hitAMoon) << "some ray finds a moon";
  for (Transform* moon : moons) moon->PlaceOnRead(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RayCastUnplacedTest, ::testing::Values(8, 60));

}  // namespace
}  // namespace solar
