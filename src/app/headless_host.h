#pragma once

#include <string>

#include "app/command_line.h"

namespace solar {

// Runs a scene without a window, drawing into an offscreen OpenGL ES framebuffer of --size,
// for a fixed number of frames at a fixed frame time; then writes what was asked for
// (screenshot, stats, dump, state). Returns the process exit code: 1 when no GL context can be
// had or a shader does not compile.
class HeadlessHost {
 public:
  static int Run(const Options& options, const std::string& resourcesDir);
};

}  // namespace solar
