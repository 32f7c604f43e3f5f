#pragma once

#include <string>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bodies/asteroid_handler.h"
#include "bodies/planet_handler.h"
#include "input/input_handler.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "ship/ship_interface.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar::testing {

// Positions that went through a few frames of float arithmetic agree to about this many units
// per hundred.
inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_LT((actual - expected).Length(), tolerance)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
      << ", " << expected.y << ", " << expected.z << ")";
}

// The angle between two directions in degrees, precise also for tiny angles.
inline float AngleBetween(Vec3 a, Vec3 b) {
  return std::atan2(Cross(a, b).Length(), Dot(a, b)) * 57.29578f;
}

// A still, hand-placed system (the root does not animate its bodies) and a ship like the
// explorer's: under the root, with the input handler, a main camera as its child, a hover label
// and the two sliders along the bottom of a 1280 x 720 screen (speed on the left from x 0 to
// 400, time on the right from x 880 to 1280, both y 0 to 40). Bodies are spheres whose diameter
// is their size.
class ShipFixture {
 public:
  ShipFixture() {
    Scene& scene = world.GetScene();
    root = &scene.CreateObject("SolarSystem");
    system = &root->AddComponent<SolarSystemHandler>();

    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiEventSystem>();
    speedSlider = &Slider("SpeedSlider", 0.0f);
    timeSlider = &Slider("TimeSlider", 880.0f);
    label = &scene.CreateObject("HoverLabel", canvas).AddComponent<UiText>();

    shipObject = &scene.CreateObject("Ship", root);
    input = &shipObject->AddComponent<InputHandler>();
    ship = &shipObject->AddComponent<ShipInterface>();
    SceneObject& eye = scene.CreateObject("Main Camera", shipObject);
    Camera& camera = eye.AddComponent<Camera>();
    camera.isMain = true;
    camera.farClip = 100000.0f;
    input->InputCamera = &camera;
    input->GraphicRaycasterObject = canvas;
    ship->SolarSystem = root;
    ship->TextObject = label;
    ship->SpeedSlider = &speedSlider->GetSceneObject();
    ship->AnimationSpeedSlider = &timeSlider->GetSceneObject();
    speedSlider->onValueChanged.push_back([this](float) { ship->UIChangeSpeed(); });
    timeSlider->onValueChanged.push_back([this](float) { ship->UIChangeAnimationSpeed(); });
  }

  SceneObject& AddBody(const std::string& name, Vec3 position, float size,
                       const std::string& parentName = "SolarSystem",
                       const std::string& category = "Planet") {
    SceneObject& object = world.GetScene().CreateObject(name, root);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale({size, size, size});
    PlanetHandler& body = object.AddComponent<PlanetHandler>();
    body.Name = name;
    body.ParentName = parentName;
    body.Category = category;
    object.AddComponent<SphereCollider>();
    object.AddComponent<PhysicsBody>().FreezeAll();
    return object;
  }

  // Registers the bodies added so far, as a finished load does.
  void Register() { system->RefreshTargetObjects(); }

  Transform& ShipTransform() { return shipObject->GetTransform(); }
  float DistanceTo(const SceneObject& object) {
    return (ShipTransform().Position() - object.GetTransform().Position()).Length();
  }
  // How far, in degrees, the ship's gaze is off the direction to the object.
  float GazeErrorTo(const SceneObject& object) {
    return AngleBetween(object.GetTransform().Position() - ShipTransform().Position(),
                        ShipTransform().Forward());
  }

  TestWorld world;
  SceneObject* root = nullptr;
  SolarSystemHandler* system = nullptr;
  SceneObject* canvas = nullptr;
  UiSlider* speedSlider = nullptr;
  UiSlider* timeSlider = nullptr;
  UiText* label = nullptr;
  SceneObject* shipObject = nullptr;
  InputHandler* input = nullptr;
  ShipInterface* ship = nullptr;

 private:
  UiSlider& Slider(const std::string& name, float x) {
    UiSlider& slider = UiSlider::Create(world.GetScene(), *canvas, name);
    UiRect& rect = *slider.GetSceneObject().GetComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = {x, 0.0f};
    rect.sizeDelta = {400.0f, 40.0f};
    return slider;
  }
};

}  // namespace solar::testing
