#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_raycaster.h"
#include "platform/ui/ui_text.h"

namespace solar {

class Texture;

// The planet showcase: a press on a planet stops it and opens the info panel with its name,
// description, picture and article address; closing the panel lets it spin again unless the
// screen is paused. Pause and play stop and restart every planet and are remembered in the
// stored preference "pause_button" (1 play, 2 paused).
class PlanetResult final : public Behaviour {
 public:
  Ref<SceneObject> info_ui;
  Ref<UiText> info_text;
  Ref<UiText> info_title;
  Ref<UiImage> info_img;
  const Texture* texture_empty = nullptr;
  // One picture per planet, in the order of planet_list; the panel opens only with all 8.
  std::vector<const Texture*> info_sprite_list;
  Ref<UiText> link_text;
  // Shown while the planets play, and pause_button while they are paused.
  Ref<SceneObject> play_button;
  Ref<SceneObject> pause_button;
  // The planets; each carries a PlanetRotation.
  std::vector<Ref<Transform>> planets;
  std::vector<std::string> planet_list{"Mercury", "Venus",  "Earth",  "Mars",
                                       "Jupiter", "Saturn", "Uranus", "Neptune"};

  // The encyclopedia's scheme and host, which the article paths follow.
  std::string encyclopediaAddress = "https://en.wikipedia.org";
  // Shown whenever a panel counts as open, also when the panel itself could not open, so that a
  // stopped planet can always be let go.
  Ref<SceneObject> close_button;
  // The hit test of the interface: a press on a control (a button, the joystick) is the
  // control's, not the planet's behind it. None: every press reaches the planets.
  Ref<UiRaycaster> interfaceRaycaster;

  void Start() override;
  void Update() override;

  void InfoPanel(bool show, SceneObject* tmp_obj);
  void ClickToPause();
  void ClickToPlay();
  // The address is only shown; nothing is opened.
  void LinkToWeb() {}
  void CloseCurrent();
  // Loads the start menu in place of this scene.
  void BackToMain();

  bool CurrentTouch() const { return current_touch; }
  SceneObject* TouchObj() const { return touch_obj.Get(); }
  const std::string& Url() const { return url; }

  static constexpr const char* kPauseKey = "pause_button";
  static constexpr const char* kMenuScene = "Solar/Scenes/Login";
  static constexpr int kPlaying = 1;
  static constexpr int kPaused = 2;

 private:
  // Where the pointer went down in this frame, if it did: the mouse's primary button or a
  // finger that touched the screen.
  bool PressedThisFrame(Vec2& position);
  bool OverInterface(Vec2 position) const;
  void SetSpinning(SceneObject* planet, bool spinning);
  static void ShowObject(Ref<SceneObject>& object, bool shown);

  std::vector<std::string> tmp_list;
  bool current_touch = false;
  Ref<SceneObject> touch_obj;
  std::string url;
  // Where the last finger left the screen, until the next mouse press.
  bool fingerLifted_ = false;
  Vec2 liftPosition_;
};

}  // namespace solar
