#pragma once

#include <ostream>

namespace solar {

class SolarSystemHandler;

// The end-of-run summary: one line per registered body, in registration order, then one for
// the system.
class StateReport {
 public:
  static void Print(SolarSystemHandler& system, std::ostream& out);
};

}  // namespace solar
