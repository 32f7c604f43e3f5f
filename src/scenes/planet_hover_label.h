#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_raycaster.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace solar {

class PlanetResult;

// Names the planet under the mouse on a small label just above it, so that a person sees what
// a press would open. Only for a pointer that hovers (not a finger), and not while a panel is
// open or the pointer is over the interface.
class PlanetHoverLabel final : public Behaviour {
 public:
  Ref<UiRect> label;
  Ref<UiText> text;
  Ref<PlanetResult> result;
  Ref<UiRaycaster> interfaceRaycaster;
  // Reference pixels between the planet's top and the label's bottom.
  float gap = 8.0f;

  void Update() override;

 private:
  void Show(const std::string& name, Vec2 topOfPlanet);
  void Hide();
};

}  // namespace solar
