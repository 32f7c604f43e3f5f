#include "app/headless_host.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <variant>

#include "app/frame_log.h"
#include "app/frame_times.h"
#include "app/host_session.h"
#include "platform/app/file_system.h"
#include "platform/app/png_file.h"
#include "platform/app/process_clock.h"
#include "platform/app/process_memory.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/render/gles3/gles3_backend.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/ui/ui_text_finder.h"

namespace solar {
int HeadlessHost::Run(const Options& options, const std::string& resourcesDir) {
  // The whole input file is checked before the first frame.
  std::optional<ScriptedInputSource> input;
  if (options.input) {
    auto loaded = ScriptedInputSource::Load(*options.input);
    if (auto* failure = std::get_if<ScriptedInputSource::ParseError>(&loaded)) {
      std::cerr << failure->message << '\n';
      return 2;
    }
    input = std::move(std::get<ScriptedInputSource>(loaded));
  }

  HostSession session(options, resourcesDir);
  Screen::Set(options.width, options.height, 1.0f);

  std::string error;
  // Without samples: the back end multisamples the picture itself when it does.
  auto context = OffscreenContext::Create(options.width, options.height, &error);
  if (!context) {
    std::cerr << "solar: cannot render headless: " << error
              << "; install Mesa's EGL and software renderer (libegl-mesa0 libgl1-mesa-dri, "
                 "scripts/setup does it)\n";
    return 1;
  }
  Gles3Backend backend(session.Resources(), session.GetRuntime().GetDiagnostics());
  // A run that writes a picture is about the picture, not the pace of its frames: it keeps its
  // smooth edges on a software renderer too, unless --samples says otherwise.
  session.ChooseSamples(backend, options.screenshot.has_value());
  if (!backend.Initialize()) return 1;
  backend.SetScreenFramebuffer(context->Framebuffer());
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

  Input::Reset();
  ScriptedInputSource source = input ? std::move(*input) : ScriptedInputSource();
  source.SetTextLocator(UiTextFinder::CentreOf);
  ScriptedInputSource::Install(std::move(source), runtime);
  if (!session.BuildScene()) return 2;
  FrameTimes times, updateTimes, renderTimes;
  FrameLog log;
  for (int frame = 0; frame < options.frames && !runtime.QuitRequested(); ++frame) {
    // The frame written to a file has every picture in place, whatever the speed of the
    // machine, so that the same run gives the same picture.
    if (options.screenshot && frame + 1 == options.frames) backend.SetTexturesSynchronous(true);
    const double cpuStart = options.frameLog ? ProcessClock::CpuMilliseconds() : 0.0;
    const double threadStart = options.frameLog ? ProcessClock::ThreadCpuMilliseconds() : 0.0;
    const auto start = std::chrono::steady_clock::now();
    renderMs = 0.0;
    runtime.Frame(options.dt);
    const std::chrono::duration<double, std::milli> cpu = std::chrono::steady_clock::now() - start;
    updateTimes.Add(cpu.count() - renderMs);
    renderTimes.Add(renderMs);
    // Count the GPU's share too: a frame is done when its pixels are, resolved as a window's
    // would be on the screen.
    context->Resolve();
    context->Finish();
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    times.Add(spent.count());
    if (options.frameLog) {
      log.Add({.wallMs = spent.count(),
               .updateMs = cpu.count() - renderMs,
               .submitMs = renderMs,
               .cpuMs = ProcessClock::CpuMilliseconds() - cpuStart,
               .threadCpuMs = ProcessClock::ThreadCpuMilliseconds() - threadStart,
               .work = backend.LastFrameStats()});
    }
  }
  if (options.frameLog) {
    const FileWriteResult written =
        FileSystem::WriteAllText(*options.frameLog, log.Text(HostSession::kSettleMilliseconds));
    if (!written.ok) {
      std::cerr << "solar: the frame log is not written: " << written.error << '\n';
      return 1;
    }
  }

  if (options.screenshot) {
    const FileWriteResult written = PngFile::Write(*options.screenshot, context->ReadPixels());
    if (!written.ok) {
      std::cerr << "solar: the screenshot is not written: " << written.error << '\n';
      return 1;
    }
  }
  if (options.stats)
    std::cout << HostSession::StatsLine(times, backend.LastFrameStats(), updateTimes, renderTimes);
  return session.Finish();
}

}  // namespace solar
