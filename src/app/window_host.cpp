#include "app/window_host.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/frame_times.h"
#include "app/host_session.h"
#include "platform/app/external_link.h"
#include "platform/app/window.h"
#include "platform/core/screen.h"
#include "platform/input/glfw_input_source.h"
#include "platform/input/input.h"
#include "platform/render/gles3/gles3_backend.h"

namespace solar {
namespace {

// A frame that took longer (a stall, a dragged window) advances time by this much at most, so
// motion does not jump.
constexpr float kLongestFrame = 0.1f;

void UpdateScreen(const Window& window) {
  int pixelsWide = 0, pixelsHigh = 0, unitsWide = 0, unitsHigh = 0;
  window.FramebufferSize(&pixelsWide, &pixelsHigh);
  window.WindowSize(&unitsWide, &unitsHigh);
  // Pixels per window unit: 2560 pixels across 1280 units give 2. A window of no width counts as
  // 1.
  const float dpi =
      unitsWide > 0 ? static_cast<float>(pixelsWide) / static_cast<float>(unitsWide) : 1.0f;
  // Kept at 1 or more, so a minimized window does not pass on a zero size.
  Screen::Set(std::max(pixelsWide, 1), std::max(pixelsHigh, 1), std::max(dpi, 1.0f));
}

}  // namespace

int WindowHost::Run(const Options& options, const std::string& resourcesDir) {
  HostSession session(options, resourcesDir);
  std::string error;
  // Without samples: the back end multisamples the screen itself when it does.
  auto window = Window::Open("Solar", options.width, options.height, 0, &error);
  if (!window) {
    std::cerr << "solar: cannot open a window: " << error
              << "; run solar --headless --screenshot solar.png to draw without a display\n";
    return 1;
  }
  Gles3Backend backend(session.Resources(), session.GetRuntime().GetDiagnostics());
  session.ChooseSamples(backend, false);
  if (!backend.Initialize()) return 1;
  backend.SetFullDetail(options.fullDetail);
  session.ChooseSky(backend);
  Runtime& runtime = session.GetRuntime();
  double renderMs = 0.0;
  runtime.render = [&backend, &runtime, &renderMs] {
    const auto start = std::chrono::steady_clock::now();
    backend.RenderFrame(runtime.GetScene());
    renderMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  UpdateScreen(*window);
  Input::Reset();
  ExternalLink::SetOpener(&ExternalLink::OpenWithDesktop);
  GlfwInputSource input(static_cast<GLFWwindow*>(window->NativeHandle()));
  if (!session.BuildScene()) return 2;

  FrameTimes times, updateTimes, renderTimes;
  auto last = std::chrono::steady_clock::now();
  for (int frame = 0; !window->ShouldClose() && !runtime.QuitRequested(); ++frame) {
    if (options.framesGiven && frame >= options.frames) break;
    window->PollEvents();
    UpdateScreen(*window);
    input.BeginFrame();
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    // A frame is the time from one frame's start to the next's: the work, the swap and the
    // wait for the display.
    if (frame > 0) times.Add(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    renderMs = 0.0;
    // A fixed step makes a window run repeat a headless one frame by frame.
    runtime.Frame(options.dtGiven ? options.dt : std::clamp(dt, 1e-4f, kLongestFrame));
    const std::chrono::duration<double, std::milli> cpu = std::chrono::steady_clock::now() - now;
    updateTimes.Add(cpu.count() - renderMs);
    renderTimes.Add(renderMs);
    window->SwapBuffers();
  }
  // The last frame ends when its picture is on the screen.
  if (updateTimes.Count() > 0) {
    times.Add(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count());
  }
  if (options.stats)
    std::cout << HostSession::StatsLine(times, backend.LastFrameStats(), updateTimes, renderTimes);
  return session.Finish();
}

}  // namespace solar
