#pragma once

#include <ostream>

namespace solar {

class ShipInterface;
class SolarSystemHandler;

// The end-of-run summary: one line per registered body, in registration order, one for the
// ship when there is one, then one for the system.
class StateReport {
 public:
  static void Print(SolarSystemHandler& system, std::ostream& out,
                    const ShipInterface* ship = nullptr);
};

}  // namespace solar
