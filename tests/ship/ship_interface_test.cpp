#include "ship/ship_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ship_fixture.h"

namespace solar {
namespace {

class ShipTest : public ::testing::Test, public testing::ShipFixture {};

struct ZoomLevelCase {
  const char* name;
  float set;
  float reads;
};

class ZoomLevels : public ShipTest, public ::testing::WithParamInterface<ZoomLevelCase> {};

TEST_P(ZoomLevels, StayWithinZeroAndOne) {
  ship->SetDistant(GetParam().set);
  EXPECT_FLOAT_EQ(ship->Distant(), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Ship, ZoomLevels,
                         ::testing::Values(ZoomLevelCase{"AboveOne", 1.7f, 1.0f},
                                           ZoomLevelCase{"BelowZero", -0.2f, 0.0f},
                                           ZoomLevelCase{"Inside", 0.6f, 0.6f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShipTest, TheOrbitRadiusGrowsWithTheCubeOfTheZoomLevelInTargetSizes) {
  EXPECT_EQ(ship->DistantFrom(), 0.0f);
  SceneObject& body = AddBody("Odd", {0, 0, 0}, 1.0f);
  body.GetTransform().SetLocalScale({2, 3, 1});
  ship->Target = ship->LookAtObject = &body;
  ship->SetDistant(0.5f);
  EXPECT_NEAR(ship->DistantFrom(), 78.1f, 1e-4f);
}

TEST_F(ShipTest, SettingTheZoomLevelMovesTheShipAlongItsLineToTheTarget) {
  SceneObject& earth = AddBody("Earth", {10, 0, 0}, 2.0f);
  ShipTransform().SetPosition({10, 0, -50});
  ship->Target = ship->LookAtObject = &earth;
  ship->SetDistant(0.25f);
  testing::ExpectNear(ShipTransform().Position(), {10, 0, -8.35f});
  // During a flight only the level changes; the flight puts the ship in place.
  ship->animationTime = 0.5f;
  ship->SetDistant(1.0f);
  testing::ExpectNear(ShipTransform().Position(), {10, 0, -8.35f});
  EXPECT_EQ(ship->Distant(), 1.0f);
}

TEST_F(ShipTest, TheShipAtTheCentreOfItsTargetStaysThere) {
  SceneObject& earth = AddBody("Earth", {0, 0, 0}, 2.0f);
  ShipTransform().SetPosition({0, 0, 0});
  ship->Target = ship->LookAtObject = &earth;
  ship->SetDistant(0.5f);
  EXPECT_EQ(ShipTransform().Position(), Vec3(0, 0, 0));
}

TEST_F(ShipTest, AZoomEventNarrowsTheOrbitOrFliesForwardInFreeFlight) {
  SceneObject& earth = AddBody("Earth", {0, 0, 0}, 2.0f);
  ShipTransform().SetPosition({0, 0, -30});
  world.Step();  // the ship takes its inputs at start
  ship->Target = ship->LookAtObject = &earth;
  input->Zoom = 0.1f;
  ship->Zoom(nullptr);
  EXPECT_FLOAT_EQ(ship->Distant(), 0.15f);
  EXPECT_NEAR(DistanceTo(earth), ship->DistantFrom(), 1e-4f);
  EXPECT_NEAR(ShipTransform().Position().z, -ship->DistantFrom(), 1e-4f);

  ship->FlightMode();
  ShipTransform().SetPositionAndRotation({5, 5, 5}, Quat::AngleAxis(90, Vec3::Up()));
  ship->Zoom(nullptr);
  testing::ExpectNear(ShipTransform().Position(), {25, 5, 5});
  EXPECT_FLOAT_EQ(ship->Distant(), 0.15f);
}

TEST_F(ShipTest, TheTimeSliderSetsTheSystemsTimeFactor) {
  world.Step();
  const struct {
    float slider, factor;
  } rows[] = {{0.0f, 0.0f}, {0.1f, 11.0f}, {1.0f, 1001.0f}, {0.5f, 251.0f}};
  for (const auto& row : rows) {
    timeSlider->SetValue(row.slider);
    EXPECT_NEAR(system->TimeCustomMultiplier, row.factor, 1e-3f) << row.slider;
  }
}

TEST_F(ShipTest, StartTakesBothSlidersAndSubscribesToTheInput) {
  speedSlider->SetValueWithoutNotify(0.3f);
  timeSlider->SetValueWithoutNotify(0.1f);
  world.Step();
  EXPECT_FLOAT_EQ(ship->AnimatedAngle, 0.3f);
  EXPECT_FLOAT_EQ(system->TimeCustomMultiplier, 11.0f);
  EXPECT_EQ(ship->myCamera, input->InputCamera);
  EXPECT_EQ(input->ClickSafeAction.size(), 1u);
  EXPECT_EQ(input->DoubleClickDownAction.size(), 1u);
  EXPECT_EQ(input->ChangeTargetAction.size(), 1u);
  EXPECT_EQ(input->ZoomAction.size(), 1u);
  EXPECT_TRUE(input->MoveAction.empty());
  EXPECT_TRUE(input->ScrollAction.empty());
}

TEST_F(ShipTest, TheHoverLabelNamesTheBodyWithItsParent) {
  SceneObject& earth = AddBody("Earth", {0, 0, 0}, 2.0f);
  SceneObject& moon = AddBody("Moon", {5, 0, 0}, 1.0f, "Earth", "Moon");
  SceneObject& rock = world.GetScene().CreateObject("Rock");
  const struct {
    SceneObject* object;
    const char* text;
  } rows[] = {{&moon, "Earth : Moon"}, {&earth, "Earth"}, {&rock, "Rock"}, {nullptr, ""}};
  for (const auto& row : rows) {
    ship->TargetChanged(row.object);
    EXPECT_EQ(label->Text(), row.text);
  }
}

TEST_F(ShipTest, TheFirstTargetIsTakenByNameOnceRegisteredAndAgainAfterItIsDestroyed) {
  ship->TargetName = "Mars";
  AddBody("Earth", {0, 0, 40}, 2.0f);
  world.Step(2);
  EXPECT_EQ(ship->Target, nullptr);
  SceneObject& mars = AddBody("Mars", {40, 0, 0}, 1.0f);
  Register();
  world.Step();
  EXPECT_EQ(ship->Target, &mars);
  EXPECT_EQ(ship->LookAtObject, &mars);
  EXPECT_EQ(ship->MainObjectName(), "Mars");
  EXPECT_NEAR(DistanceTo(mars), ship->DistantFrom(), 1e-3f);
  EXPECT_LT(GazeErrorTo(mars), 0.01f);

  SceneObject& newMars = AddBody("Mars", {-40, 0, 0}, 1.0f);
  world.GetScene().Destroy(mars);
  const Vec3 before = ShipTransform().Position();
  world.Step();
  // The registry still points at the destroyed body: nothing to follow, nothing moves.
  EXPECT_EQ(ship->Target, nullptr);
  EXPECT_EQ(ShipTransform().Position(), before);
  Register();
  world.Step();
  EXPECT_EQ(ship->Target, &newMars);
}

TEST_F(ShipTest, ViewingWithoutASelectionClearsTheTargetAndKeepsTheGaze) {
  SceneObject& earth = AddBody("Earth", {0, 0, 40}, 2.0f);
  world.Step();
  ship->ShowGlobe(&earth);
  const Quat gaze = ShipTransform().Rotation();
  ShipTransform().SetRotation(Quat::AngleAxis(30, Vec3::Up()) * gaze);
  ship->UIViewTarget();
  EXPECT_EQ(ship->Target, nullptr);
  EXPECT_EQ(ship->LookAtObject, nullptr);
  EXPECT_EQ(ShipTransform().Rotation(), Quat::AngleAxis(30, Vec3::Up()) * gaze);
}

TEST_F(ShipTest, ViewSelectedJumpsToTheLastClickedBodyAtOnce) {
  SceneObject& earth = AddBody("Earth", {0, 0, 40}, 2.0f);
  SceneObject& mars = AddBody("Mars", {40, 0, 0}, 1.0f);
  world.Step();
  ship->ShowGlobe(&earth);
  ship->lastSelected = &mars;
  ship->UIViewTarget();
  EXPECT_EQ(ship->Target, &mars);
  EXPECT_NEAR(DistanceTo(mars), ship->DistantFrom(), 1e-3f);
  EXPECT_LT(GazeErrorTo(mars), 0.01f);
}

struct ShiftCase {
  const char* name;
  Vec3 target;
  bool shifts;
};

class OriginShift : public ShipTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(OriginShift, PutsAFarTargetAtTheOriginAndCarriesTheShipUnderTheRoot) {
  ship->OptiDistant = 100.0f;
  SceneObject& body = AddBody("Far", GetParam().target, 2.0f);
  world.Step();
  ship->ShowGlobe(&body);
  const Vec3 offset = ShipTransform().Position() - body.GetTransform().Position();
  world.Step();
  const Vec3 expectedRoot = GetParam().shifts ? -GetParam().target : Vec3::Zero();
  EXPECT_EQ(root->GetTransform().Position(), expectedRoot);
  EXPECT_EQ(body.GetTransform().Position(), GetParam().target + expectedRoot);
  // The ship keeps its place relative to the target: no jump in the view.
  testing::ExpectNear(ShipTransform().Position() - body.GetTransform().Position(), offset);
}

INSTANTIATE_TEST_SUITE_P(Ship, OriginShift,
                         ::testing::Values(ShiftCase{"FarAlongX", {120, 0, 0}, true},
                                           ShiftCase{"FarDiagonally", {60, 60, 60}, true},
                                           ShiftCase{"Near", {90, 0, 0}, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShipTest, TheShiftItselfDoesNotMoveAShipOutsideTheRoot) {
  ShipTransform().SetParent(nullptr);
  ship->OptiDistant = 100.0f;
  SceneObject& body = AddBody("Far", {500, 0, 0}, 2.0f);
  world.Step();
  ship->Target = ship->LookAtObject = &body;
  const Vec3 before = ShipTransform().Position();
  ship->Update();
  EXPECT_EQ(body.GetTransform().Position(), Vec3(0, 0, 0));
  EXPECT_EQ(ShipTransform().Position(), before);
}

struct CirclingCase {
  const char* name;
  float animatedAngle;
  bool freeFlight;
  float degreesPerFrame;  // orbit mode
  float unitsPerFrame;    // free flight
};

class Circling : public ShipTest, public ::testing::WithParamInterface<CirclingCase> {};

TEST_P(Circling, TheSpeedSliderCirclesOrFliesAtItsSquare) {
  SceneObject& earth = AddBody("Earth", {0, 0, 0}, 2.0f);
  ShipTransform().SetPosition({0, 0, -30});
  speedSlider->SetValueWithoutNotify(GetParam().animatedAngle);
  world.Step();
  ship->ShowGlobe(&earth);
  ship->freeMove = GetParam().freeFlight;
  const Vec3 before = ShipTransform().Position();
  world.Step();
  const Vec3 after = ShipTransform().Position();
  if (GetParam().freeFlight) {
    EXPECT_NEAR((after - before).Length(), GetParam().unitsPerFrame, 1e-4f);
    return;
  }
  EXPECT_NEAR(testing::AngleBetween(before, after), GetParam().degreesPerFrame, 1e-4f);
  EXPECT_NEAR(after.y, 0.0f, 1e-4f);
  EXPECT_LT(GazeErrorTo(earth), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ship, Circling,
                         ::testing::Values(CirclingCase{"HalfSpeedTurnsOnceInFourSeconds", 0.5f,
                                                        false, 1.5f, 0},
                                           CirclingCase{"TheSlowestTurn", 0.01f, false, 0.006f, 0},
                                           CirclingCase{"Stopped", 0.0f, false, 0.0f, 0},
                                           CirclingCase{"HalfSpeedFreeFlight", 0.5f, true, 0, 5.0f},
                                           CirclingCase{"StoppedFreeFlight", 0.0f, true, 0, 0.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShipTest, AFlightCoversAnEvenShareOfTheWayEachFrame) {
  SceneObject& earth = AddBody("Earth", {0, 0, 100}, 2.0f);
  world.Step();
  ShipTransform().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
  ship->lastSelected = &earth;
  ship->animationTime = 1.0f;
  ship->UIViewTarget();
  const Vec3 end{0, 0, 100 - ship->DistantFrom()};
  const float times[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (int frame = 1; frame <= 4; ++frame) {
    world.GetRuntime().Frame(0.25f);
    SCOPED_TRACE(frame);
    testing::ExpectNear(ShipTransform().Position(), end * (0.25f * static_cast<float>(frame)));
    EXPECT_FLOAT_EQ(ship->animationTime, times[frame - 1]);
  }
  EXPECT_LT(GazeErrorTo(earth), 0.01f);
}

TEST_F(ShipTest, AnEmptyAsteroidFieldIsOrbitedItselfAndAFullOneByItsFirstAsteroid) {
  SceneObject& field = AddBody("Belt", {0, 0, 50}, 2.0f, "Sun", "AsteroidField");
  world.Step();
  ship->ShowGlobe(&field);
  world.Step();
  EXPECT_NEAR(DistanceTo(field), ship->DistantFrom(), 1e-3f);

  SceneObject& rock = world.GetScene().CreateObject("Rock", &field);
  rock.GetTransform().SetPosition({10, 0, 50});
  rock.AddComponent<AsteroidHandler>();
  world.Step(2);
  EXPECT_NEAR(DistanceTo(rock), ship->DistantFrom(), 1e-3f);
}

}  // namespace
}  // namespace solar
