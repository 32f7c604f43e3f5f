#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace solar {

class ShipInterface;
class SolarSystemHandler;
class UiText;
class UiButton;

// The explorer's figures beside its controls, read from what they drive rather than from the
// controls, so they stay true however the values were set: the ship's circling speed, the
// system's time factor, and whether the ship flies free.
class ExplorerReadout final : public Behaviour {
 public:
  Ref<ShipInterface> ship;
  Ref<SolarSystemHandler> system;
  Ref<UiText> speedText;
  Ref<UiText> timeText;
  Ref<UiText> freeFlightCaption;

  void Update() override;

  // "off", or the circling speed of a slider value in degrees a second.
  static std::string SpeedText(float animatedAngle);
  // "stopped", or the time factor as "×N".
  static std::string TimeText(float timeFactor);
  static std::string FreeFlightText(bool freeMove);

 private:
  static void Show(UiText* text, const std::string& value);
};

}  // namespace solar
