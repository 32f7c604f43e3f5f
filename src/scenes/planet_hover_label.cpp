/*
 * Each frame, casts a ray from the mouse through the main camera and, if it strikes an object
 * named in the result screen's planet list, puts the label over it; otherwise the label is hidden.
 */
#include "scenes/planet_hover_label.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "showcase/planet_result.h"

namespace solar {

void PlanetHoverLabel::Update() {
  const PlanetResult* screen = result.Get();
  const Camera* camera = Camera::Main(GetScene());
  const Vec2 pointer = Input::MousePosition();
  const bool overInterface = interfaceRaycaster && !interfaceRaycaster->Raycast(pointer).empty();
  // Null tests come first: the next term reads screen, and the ray cast below needs camera.
  if (screen == nullptr || camera == nullptr || screen->CurrentTouch() || Input::TouchCount() > 0 ||
      overInterface) {
    Hide();
    return;
  }
  const auto hit = Physics::RayCast(GetScene(), camera->ScreenPointToRay(pointer));
  const auto& names = screen->planet_list;
  if (!hit || hit->object == nullptr ||
      std::find(names.begin(), names.end(), hit->object->Name()) == names.end()) {
    Hide();
    return;
  }
  // Over the top of the globe as the camera sees it.
  const Transform& planet = hit->object->GetTransform();
  const Vec3 centre = planet.Position();
  // Half the size is the radius; the camera's up, not the world's, keeps this at the globe's upper
  // edge when the view tilts.
  const Vec3 top = centre + camera->GetTransform().Up() * (0.5f * planet.Size());
  const Vec3 onScreen = camera->WorldToScreenPoint(top);
  Show(hit->object->Name(), {onScreen.x, onScreen.y});
}

void PlanetHoverLabel::Show(const std::string& name, Vec2 topOfPlanet) {
  UiRect* rect = label.Get();
  if (rect == nullptr) return;
  rect->GetSceneObject().SetActive(true);
  if (UiText* t = text.Get(); t != nullptr && t->Text() != name) t->SetText(name);
  const Canvas* canvas = rect->GetCanvas();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  rect->Anchor({0.0f, 0.0f});
  rect->pivot = {0.5f, 0.0f};
  // Pixels become canvas units before the gap is added: at scale 2, a top at y 600 with gap 8
  // gives 308.
  rect->anchoredPosition = {topOfPlanet.x / scale, topOfPlanet.y / scale + gap};
}

void PlanetHoverLabel::Hide() {
  if (UiRect* rect = label.Get()) rect->GetSceneObject().SetActive(false);
}

}  // namespace solar
