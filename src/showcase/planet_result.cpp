#include "showcase/planet_result.h"

#include <algorithm>
#include <cctype>

#include "platform/app/application.h"
#include "platform/app/preferences.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "showcase/planet_rotation.h"
#include "showcase/planet_table.h"

namespace solar {
namespace {

std::string Capitals(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

}  // namespace

void PlanetResult::Start() {
  tmp_list = planet_list;
  if (info_text) info_text->SetText("");
  if (info_title) info_title->SetText("");
  if (info_img) info_img->overrideSprite = texture_empty;
  touch_obj = nullptr;
  url.clear();
  ShowObject(pause_button, false);
  ShowObject(close_button, false);
  // A pause stored by an earlier visit (a run that began here, past the menu that resets it)
  // is kept: the planets then start paused, as the stored choice says, rather than playing
  // while a closed panel's planet stays stopped.
  if (Preferences::GetInt(kPauseKey) == kPaused) ClickToPause();
}

bool PlanetResult::PressedThisFrame(Vec2& position) {
  for (int i = 0; i < Input::TouchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      fingerLifted_ = true;
      liftPosition_ = touch.position;
    }
    if (touch.phase == TouchPhase::Began) {
      position = touch.position;
      return true;
    }
  }
  if (!Input::GetMouseButtonDown(0)) return false;
  position = Input::MousePosition();
  // Browsers follow a tap with a mouse press where the finger left: that press is the tap's,
  // already handled (it may have closed the panel over a planet).
  const bool echo = fingerLifted_ && (position - liftPosition_).SqrLength() < 4.0f;
  fingerLifted_ = false;
  return !echo;
}

bool PlanetResult::OverInterface(Vec2 position) const {
  const UiRaycaster* raycaster = interfaceRaycaster.Get();
  return raycaster != nullptr && !raycaster->Raycast(position).empty();
}

void PlanetResult::Update() {
  Vec2 position;
  if (!PressedThisFrame(position) || current_touch || OverInterface(position)) return;
  const Camera* camera = Camera::Main(GetScene());
  if (camera == nullptr) return;
  const auto hit = Physics::RayCast(GetScene(), camera->ScreenPointToRay(position));
  if (!hit || hit->object == nullptr) return;
  SceneObject& pressed = *hit->object;
  if (std::find(tmp_list.begin(), tmp_list.end(), pressed.Name()) == tmp_list.end()) return;
  touch_obj = &pressed;
  InfoPanel(true, &pressed);
  current_touch = true;
  ShowObject(close_button, true);
}

void PlanetResult::InfoPanel(bool show, SceneObject* tmp_obj) {
  if (show) {
    SetSpinning(tmp_obj, false);
    SceneObject* panel = info_ui.Get();
    if (panel == nullptr || panel->ActiveSelf() || info_sprite_list.size() != 8 ||
        tmp_obj == nullptr) {
      return;
    }
    const std::string& name = tmp_obj->Name();
    const PlanetEntry* entry = PlanetTable::ByName(name);
    if (info_title) info_title->SetText(entry != nullptr ? Capitals(name) : "");
    if (info_text) info_text->SetText(entry != nullptr ? entry->description : std::string_view());
    if (info_img) {
      info_img->overrideSprite =
          entry != nullptr ? info_sprite_list[static_cast<size_t>(entry->index)] : texture_empty;
    }
    if (entry != nullptr) {
      url = encyclopediaAddress + std::string(entry->articlePath);
      if (link_text) link_text->SetText(url);
    } else {
      url.clear();
    }
    panel->SetActive(true);
    return;
  }
  touch_obj = nullptr;
  // Only a stored pause keeps the planet stopped: a choice never stored (0) is no pause.
  if (Preferences::GetInt(kPauseKey) != kPaused) SetSpinning(tmp_obj, true);
  url.clear();
  for (const Ref<UiText>& text : {link_text, info_title, info_text}) {
    if (UiText* t = text.Get()) t->SetText("");
  }
  if (info_img) info_img->overrideSprite = texture_empty;
  ShowObject(info_ui, false);
}

void PlanetResult::CloseCurrent() {
  if (!current_touch) return;
  InfoPanel(false, touch_obj.Get());
  current_touch = false;
  ShowObject(close_button, false);
}

void PlanetResult::ClickToPause() {
  if (pause_button) {
    ShowObject(pause_button, true);
    ShowObject(play_button, false);
  }
  for (const Ref<Transform>& planet : planets) {
    if (Transform* t = planet.Get()) SetSpinning(&t->GetSceneObject(), false);
  }
  Preferences::SetInt(kPauseKey, kPaused);
}

void PlanetResult::ClickToPlay() {
  if (play_button) {
    ShowObject(play_button, true);
    ShowObject(pause_button, false);
  }
  for (const Ref<Transform>& planet : planets) {
    if (Transform* t = planet.Get()) SetSpinning(&t->GetSceneObject(), true);
  }
  Preferences::SetInt(kPauseKey, kPlaying);
}

void PlanetResult::BackToMain() {
  Application::LoadScene(GetScene().GetRuntime(), kMenuScene);
}

void PlanetResult::SetSpinning(SceneObject* planet, bool spinning) {
  if (planet == nullptr) return;
  if (PlanetRotation* rotation = planet->GetComponent<PlanetRotation>()) {
    rotation->enabled = spinning;
  }
}

void PlanetResult::ShowObject(Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace solar
