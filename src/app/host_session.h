#pragma once

#include <memory>
#include <string>

#include "app/command_line.h"
#include "platform/core/runtime.h"
#include "platform/resources/resource_store.h"

namespace solar {

// What the window and headless hosts share around their frame loops: the resource store, the
// runtime with its diagnostics printed to stderr, the scene with its progress messages, and
// the dump and state report after the last frame.
class HostSession {
 public:
  HostSession(const Options& options, const std::string& resourcesDir);
  // Writes the stored preferences that changed since the last frame.
  ~HostSession();

  // False, after saying so, when the scene is unknown (exit code 2).
  bool BuildScene();
  // Writes the dump and the state as asked; returns the exit code.
  int Finish();

  ResourceStore& Resources() { return resources_; }
  Runtime& GetRuntime() { return *runtime_; }

 private:
  // "screen NAME X Y", or "screen NAME none" when it is not there or behind the main camera.
  void PrintScreenPoint(const std::string& name);
  // What the options add to a scene once it is built: the viewing camera, printed messages.
  void AttachToScene();
  // The --prefs file, else the one in the user's configuration folder.
  void OpenPreferences();
  // "ui X Y W H TEXT" per shown text, front-most first (screen pixels, origin bottom left).
  void PrintUi();

  const Options* options_;
  ResourceStore resources_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace solar
