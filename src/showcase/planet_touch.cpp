#include "showcase/planet_touch.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/app/preferences.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "showcase/planet_table.h"
#include "showcase/primary_pointer.h"
#include "showcase/rotator.h"

namespace solar {
namespace {

constexpr Vec3 kPickedUpScale{5.0f, 5.0f, 5.0f};
constexpr Vec3 kLetGoScale{3.5f, 3.5f, 3.5f};
constexpr Vec3 kHomePosition{0.0f, 0.0f, -2.25f};
constexpr Vec3 kSlotUnderPointer{1.2f, 1.0f, 1.2f};
constexpr Vec3 kSlotScale{0.48f, 1.0f, 0.48f};

std::string Capitals(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string FirstLetterCapital(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.Get()) o->SetActive(active);
}

// What the main camera sees under the pointer.
std::optional<RaycastHit> CastUnderPointer(const Scene& scene) {
  const Camera* camera = Camera::Main(scene);
  if (camera == nullptr) return std::nullopt;
  return Physics::RayCast(scene, camera->ScreenPointToRay(Input::MousePosition()));
}

}  // namespace

void PlanetTouch::Start() {
  tmp_list.assign(planet_list.begin(), planet_list.end());
  planet_pos.assign(pos_list.begin(), pos_list.end());
  for (const Ref<SceneObject>& marker : list) SetActive(marker, false);
  SetActive(button_3d, false);
}

void PlanetTouch::Update() {
  if (PrimaryPointer::Pressed() && Preferences::GetInt("planet_keep") == 1 && !current_move) {
    PickUp();
  } else if (PrimaryPointer::Released() && Preferences::GetInt("planet_keep") == 2) {
    LetGo();
  }
  if (Preferences::GetInt("planet_keep") == 2 && current_move) Drag();
}

void PlanetTouch::PickUp() {
  std::optional<RaycastHit> hit = CastUnderPointer(GetSceneObject().GetScene());
  if (!hit) return;
  SceneObject& object = *hit->object;
  const std::string name = object.Name();
  if (std::find(tmp_list.begin(), tmp_list.end(), name) == tmp_list.end()) return;
  object.GetTransform().SetLocalScale(kPickedUpScale);
  InfoPanel(true, name);
  Preferences::SetInt("planet_keep", 2);
  Preferences::SetString("planet_name", name);
  current_touch = &object.GetTransform();
  current_move = true;
}

void PlanetTouch::LetGo() {
  current_move = false;
  Preferences::SetInt("planet_keep", 1);
  const std::string name = Preferences::GetString("planet_name");
  const std::string markerName = FirstLetterCapital(name);
  std::optional<RaycastHit> hit = CastUnderPointer(GetSceneObject().GetScene());
  if (hit && hit->object->Name() == name + "_pos") touch_planet = true;
  if (touch_planet) {
    Place(name, markerName);
  } else {
    SpringBack();
  }
}

void PlanetTouch::Place(const std::string& name, const std::string& markerName) {
  if (Transform* planet = current_touch.Get()) planet->SetLocalScale(kLetGoScale);
  InfoPanel(false, "");
  touch_planet = false;
  Preferences::SetString("planet_name", "");
  Preferences::SetInt("planet_num", Preferences::GetInt("planet_num") + 1);
  for (const Ref<SceneObject>& marker : list) {
    if (marker && marker->Name() == markerName) marker->SetActive(true);
  }
  if (Preferences::GetInt("planet_num") == 8) {
    SetActive(prev, false);
    SetActive(next, false);
    SetActive(planets, false);
    SetActive(button_3d, true);
  }
  if (Transform* planet = current_touch.Get()) planet->GetSceneObject().SetActive(false);
  const std::string slot = name + "_pos";
  std::erase(planet_pos, slot);
  if (SceneObject* slotObject = GetSceneObject().GetScene().Find(slot)) {
    slotObject->SetActive(false);
  }
}

void PlanetTouch::SpringBack() {
  Transform* planet = current_touch.Get();
  if (planet != nullptr) planet->SetLocalScale(kLetGoScale);
  InfoPanel(false, "");
  Preferences::SetString("planet_name", "");
  if (planet != nullptr) planet->SetLocalPosition(kHomePosition);
  ShrinkSlots();
  if (planet == nullptr) return;
  SceneObject& object = planet->GetSceneObject();
  auto* collider = object.GetComponent<SphereCollider>();
  if (collider != nullptr && !collider->enabled) {
    collider->enabled = true;
    if (auto* rotator = object.GetComponent<Rotator>()) rotator->enabled = true;
  }
}

void PlanetTouch::Drag() {
  Transform* planet = current_touch.Get();
  if (planet == nullptr) return;
  const Scene& scene = GetSceneObject().GetScene();
  if (const Camera* camera = Camera::Main(scene)) {
    Vec3 screen = camera->WorldToScreenPoint(planet->Position());
    const Vec2 pointer = Input::MousePosition();
    screen.x = pointer.x;
    screen.y = pointer.y;
    planet->SetPosition(camera->ScreenToWorldPoint(screen));
  }
  SceneObject& object = planet->GetSceneObject();
  auto* collider = object.GetComponent<SphereCollider>();
  if (collider != nullptr && collider->enabled) {
    // Rays now pass through the planet to the slots beneath it, and it holds still.
    collider->enabled = false;
    if (auto* rotator = object.GetComponent<Rotator>()) rotator->enabled = false;
  }
  std::optional<RaycastHit> hit = CastUnderPointer(scene);
  if (!hit) {
    ShrinkSlots();
  } else if (IsFreeSlot(hit->object->Name())) {
    hit->object->GetTransform().SetLocalScale(kSlotUnderPointer);
  }
}

void PlanetTouch::ShrinkSlots() {
  const Scene& scene = GetSceneObject().GetScene();
  for (const std::string& slot : planet_pos) {
    if (SceneObject* object = scene.Find(slot)) object->GetTransform().SetLocalScale(kSlotScale);
  }
}

bool PlanetTouch::IsFreeSlot(std::string_view name) const {
  return std::find(planet_pos.begin(), planet_pos.end(), name) != planet_pos.end();
}

void PlanetTouch::InfoPanel(bool show, std::string_view title) {
  if (show && tips_ui && menu_ui) {
    tips_ui->SetActive(false);
    menu_ui->SetActive(false);
  }
  SetActive(info_ui, show);
  if (!title.empty()) {
    if (UiText* text = info_title.Get()) text->SetText(Capitals(title));
  }
  const PlanetEntry* planet = PlanetTable::ByKey(title);
  if (planet != nullptr) {
    if (UiText* text = info_text.Get()) text->SetText(planet->description);
  } else {
    if (UiText* text = info_title.Get()) text->SetText("");
    if (UiText* text = info_text.Get()) text->SetText("");
  }
}

}  // namespace solar
