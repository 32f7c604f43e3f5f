#include "scenes/explorer_ship.h"

#include <string>

#include "input/input_handler.h"
#include "platform/app/platform_kind.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_raycaster.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "ship/ship_interface.h"

namespace solar {
namespace {

// Sizes in reference pixels; on a phone the controls are bigger to take a finger.
struct Metrics {
  float margin;
  float sliderHeight;
  float buttonWidth;
  float buttonHeight;
  float fontSize;
};

Metrics MetricsFor(bool phone) {
  return phone ? Metrics{24.0f, 72.0f, 300.0f, 80.0f, 36.0f}
               : Metrics{20.0f, 36.0f, 200.0f, 44.0f, 24.0f};
}

// The closest zoom level puts the camera a tenth of a unit above a moon; the farthest view
// takes in the whole of a realistic system once the target is at the origin.
constexpr float kNearClip = 0.05f;
constexpr float kFarClip = 500000.0f;
// Time slider at the start: the system runs 251 times faster than real time.
constexpr float kStartTimeSlider = 0.5f;
// Where the ship waits for its first target: above the orbital plane and off the system's
// centre, so that it looks down on the target rather than sitting inside a body at the centre.
constexpr Vec3 kShipStart{0.0f, 30.0f, -100.0f};

float HoverLabelHeight(const Metrics& m) {
  return m.fontSize * 1.6f;
}

SceneObject& CanvasObject(Scene& scene) {
  SceneObject* canvas = scene.Find("Canvas");
  if (canvas == nullptr) canvas = &scene.CreateObject("Canvas");
  if (canvas->GetComponent<Canvas>() == nullptr) canvas->AddComponent<Canvas>();
  if (canvas->GetComponent<UiRaycaster>() == nullptr) canvas->AddComponent<UiRaycaster>();
  if (canvas->GetComponent<UiEventSystem>() == nullptr) canvas->AddComponent<UiEventSystem>();
  return *canvas;
}

void AddLabel(Scene& scene, SceneObject& parent, const std::string& text, float fontSize) {
  SceneObject& label = scene.CreateObject("Label", &parent);
  UiRect& rect = label.AddComponent<UiRect>();
  rect.anchorMin = {0.0f, 1.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.sizeDelta = {0.0f, fontSize * 1.4f};
  UiText& uiText = label.AddComponent<UiText>();
  uiText.fontSize = fontSize;
  uiText.SetText(text);
}

// A slider along the bottom edge, over the fraction of the screen's width from left to right.
UiSlider& AddSlider(Scene& scene, SceneObject& canvas, const char* name, const char* caption,
                    float left, float right, const Metrics& m) {
  UiSlider& slider = UiSlider::Create(scene, canvas, name);
  UiRect& rect = *slider.GetSceneObject().GetComponent<UiRect>();
  rect.anchorMin = {left, 0.0f};
  rect.anchorMax = {right, 0.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.sizeDelta = {0.0f, m.sliderHeight};
  rect.anchoredPosition = {0.0f, m.margin};
  AddLabel(scene, slider.GetSceneObject(), caption, m.fontSize);
  return slider;
}

// A button in the column at the top right, below the hover label; row 0 is the top one.
UiButton& AddButton(Scene& scene, SceneObject& canvas, const char* name, const char* caption,
                    int row, const Metrics& m) {
  UiButton& button = UiButton::Create(scene, canvas, name);
  UiRect& rect = *button.GetSceneObject().GetComponent<UiRect>();
  rect.Anchor({1.0f, 1.0f});
  rect.sizeDelta = {m.buttonWidth, m.buttonHeight};
  const float top = 2.0f * m.margin + HoverLabelHeight(m);
  rect.anchoredPosition = {-m.margin, -top - static_cast<float>(row) * (m.buttonHeight + m.margin)};
  SceneObject& text = scene.CreateObject("Text", &button.GetSceneObject());
  text.AddComponent<UiRect>().Stretch();
  UiText& uiText = text.AddComponent<UiText>();
  uiText.fontSize = m.fontSize;
  uiText.alignment = UiText::Alignment::Center;
  uiText.SetText(caption);
  return button;
}

// A line across the top of the screen, above everything else there, so that a long name fits
// on a narrow phone too.
UiText& AddHoverLabel(Scene& scene, SceneObject& canvas, const Metrics& m) {
  SceneObject& label = scene.CreateObject("HoverLabel", &canvas);
  UiRect& rect = label.AddComponent<UiRect>();
  rect.anchorMin = {0.0f, 1.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.pivot = {0.5f, 1.0f};
  rect.sizeDelta = {-2.0f * m.margin, HoverLabelHeight(m)};
  rect.anchoredPosition = {0.0f, -m.margin};
  UiText& text = label.AddComponent<UiText>();
  text.fontSize = m.fontSize * 1.2f;
  text.alignment = UiText::Alignment::Center;
  return text;
}

}  // namespace

ShipInterface& ExplorerShip::Build(Scene& scene, SceneObject& systemRoot) {
  const Metrics m = MetricsFor(PlatformKind::IsPhone());
  SceneObject& canvas = CanvasObject(scene);

  SceneObject& shipObject = scene.CreateObject("Ship", &systemRoot);
  shipObject.GetTransform().SetLocalPosition(kShipStart);
  InputHandler& input = shipObject.AddComponent<InputHandler>();
  ShipInterface& ship = shipObject.AddComponent<ShipInterface>();
  SceneObject& cameraObject = scene.CreateObject("Main Camera", &shipObject);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.isMain = true;
  camera.nearClip = kNearClip;
  camera.farClip = kFarClip;
  input.InputCamera = &camera;
  input.GraphicRaycasterObject = &canvas;

  UiSlider& speed = AddSlider(scene, canvas, "SpeedSlider", "Speed", 0.03f, 0.45f, m);
  UiSlider& time = AddSlider(scene, canvas, "TimeSlider", "Time", 0.55f, 0.97f, m);
  time.SetValueWithoutNotify(kStartTimeSlider);
  speed.onValueChanged.push_back([&ship](float) { ship.UIChangeSpeed(); });
  time.onValueChanged.push_back([&ship](float) { ship.UIChangeAnimationSpeed(); });

  AddButton(scene, canvas, "FreeFlightButton", "Free flight", 0, m).AddListener([&ship] {
    ship.FlightMode();
  });
  AddButton(scene, canvas, "ViewSelectedButton", "View selected", 1, m).AddListener([&ship] {
    ship.UIViewTarget();
  });

  ship.SolarSystem = &systemRoot;
  ship.TargetName = "Earth";
  ship.TextObject = &AddHoverLabel(scene, canvas, m);
  ship.SpeedSlider = &speed.GetSceneObject();
  ship.AnimationSpeedSlider = &time.GetSceneObject();
  return ship;
}

}  // namespace solar
