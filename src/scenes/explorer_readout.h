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
// system's time factor and the simulated date it has brought the system to, and whether the
// ship flies free.
class ExplorerReadout final : public Behaviour {
 public:
  Ref<ShipInterface> ship;
  Ref<SolarSystemHandler> system;
  Ref<UiText> speedText;
  Ref<UiText> timeText;
  Ref<UiText> dateText;
  Ref<UiText> freeFlightCaption;

  void Update() override;

  // "off", or the circling speed of a slider value in degrees a second.
  static std::string SpeedText(float animatedAngle);
  // "stopped", or the time factor as "×N".
  static std::string TimeText(float timeFactor);
  static std::string FreeFlightText(bool freeMove);
  // The simulated date and time, "YYYY-MM-DD HH:MM UTC", seconds after the system
  // description's epoch, 1 January 2027, 0:00 UTC.
  static std::string DateText(double secondsSinceEpoch);

  // Simulated seconds since the epoch: the sum of each frame's time times the time factor.
  double SimulatedSeconds() const { return simulatedSeconds; }

 private:
  static void Show(UiText* text, const std::string& value);

  double simulatedSeconds = 0.0;
};

}  // namespace solar
