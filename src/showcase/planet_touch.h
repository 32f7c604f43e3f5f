#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_text.h"

namespace solar {

// The carousel game: a press on a carousel planet picks it up (it grows and its info panel
// opens), it follows the pointer, and letting go over its own slot places it (the planet and
// the slot go, the planet's marker shows); anywhere else it springs back into the carousel.
// After the eighth placement the carousel gives way to button_3d. The state of a drag is kept
// in the stored preferences "planet_keep", "planet_name" and "planet_num", which the planets'
// PlanetSet reads too.
class PlanetTouch : public Behaviour {
 public:
  // The eight markers, hidden until their planet is placed.
  std::vector<Ref<SceneObject>> list;
  Ref<SceneObject> button_3d;
  Ref<SceneObject> prev;
  Ref<SceneObject> next;
  // The carousel.
  Ref<SceneObject> planets;
  Ref<SceneObject> info_ui;
  Ref<UiText> info_title;
  Ref<UiText> info_text;
  // Hidden when the info panel first opens.
  Ref<SceneObject> tips_ui;
  Ref<SceneObject> menu_ui;

  void Start() override;
  void Update() override;

  // Shows or hides the info panel; title is a carousel planet's name or "".
  void InfoPanel(bool show, std::string_view title);

 private:
  void PickUp();
  void LetGo();
  void Drag();
  void Place(const std::string& name, const std::string& markerName);
  void SpringBack();
  void ShrinkSlots();
  bool IsFreeSlot(std::string_view name) const;

  std::array<std::string, 8> planet_list = {"mercury", "venus",  "earth",  "mars",
                                            "jupiter", "saturn", "uranus", "neptune"};
  std::array<std::string, 8> pos_list = {"mercury_pos", "venus_pos",  "earth_pos",  "mars_pos",
                                         "jupiter_pos", "saturn_pos", "uranus_pos", "neptune_pos"};
  std::vector<std::string> tmp_list;
  std::vector<std::string> planet_pos;
  Ref<Transform> current_touch;
  bool current_move = false;
  bool touch_planet = false;
};

}  // namespace solar
