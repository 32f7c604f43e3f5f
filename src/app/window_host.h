#pragma once

#include <string>

#include "app/command_line.h"

namespace solar {

// Runs a scene in a desktop window until it is closed (or Escape is pressed, or after
// --frames N when given), at the real frame time. Returns the process exit code.
class WindowHost {
 public:
  static int Run(const Options& options, const std::string& resourcesDir);
};

}  // namespace solar
