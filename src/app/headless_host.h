#pragma once

#include "app/command_line.h"

namespace solar {

// Runs a scene without a window for a fixed number of frames at a fixed frame time, then
// writes what was asked for (dump, state). Returns the process exit code.
class HeadlessHost {
 public:
  static int Run(const Options& options, const std::string& resourcesDir);
};

}  // namespace solar
