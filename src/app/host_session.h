#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/frame_times.h"
#include "platform/core/runtime.h"
#include "platform/resources/resource_store.h"

namespace solar {

class Gles3Backend;
struct RenderStats;

// What the window and headless hosts share around their frame loops: the resource store, the
// runtime with its diagnostics printed to stderr, the scene with its progress messages, and
// the dump and state report after the last frame.
class HostSession {
 public:
  // Loading and the first uploads happen in the first second; the longest frame --stats gives
  // is about what follows.
  static constexpr double kSettleMilliseconds = 1000.0;

  HostSession(const Options& options, const std::string& resourcesDir);
  // Writes the stored preferences that changed since the last frame.
  ~HostSession();

  // False, after saying so, when the scene is unknown (exit code 2).
  bool BuildScene();
  // Writes the dump and the state as asked; returns the exit code.
  int Finish();
  // The one rule for multisampling, on every host: --samples N when given, else 4 where the
  // renderer is a GPU and none on a software renderer; a run that writes a picture (writes
  // true) keeps the 4 there too, for its smooth edges. Before the back end's Initialize.
  void ChooseSamples(Gles3Backend& backend, bool writesPicture) const;
  // The sky's drawing on a screen without multisampling, as --sky says.
  void ChooseSky(Gles3Backend& backend) const;
  // What --print-state prints, as text; empty when the scene has no system.
  std::string StateText();
  // What --print-screen NAME prints, without the line end.
  std::string ScreenPointText(const std::string& name);

  // Called with each progress message of the system as it is shown (besides --print-messages).
  std::function<void(const std::string& line)> onMessage;

  // The line --stats prints: frame times, the last frame's drawing, the longest frame after the
  // first second, the peak memory, then the CPU time of the
  // frame's own work without waiting for the GPU, milliseconds: the update (input, behaviours,
  // tasks) and the drawing handed to the GPU (the draw list and the GL calls), as medians and
  // as means of the later half of the frames.
  static std::string StatsLine(const FrameTimes& frames, const RenderStats& last,
                               const FrameTimes& update, const FrameTimes& render);

  ResourceStore& Resources() { return resources_; }
  Runtime& GetRuntime() { return *runtime_; }

 private:
  // What the options add to a scene once it is built: the viewing camera, printed messages.
  void AttachToScene();
  // The date a system starts at (UTC Julian date), or nothing for the clock's own start.
  std::optional<double> StartDate() const;
  // The --prefs file, else the one in the user's configuration folder.
  void OpenPreferences();
  // "ui X Y W H TEXT" per shown text, front-most first (screen pixels, origin bottom left).
  void PrintUi();

  const Options* options_;
  ResourceStore resources_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace solar
