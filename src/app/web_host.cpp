#include "app/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_times.h"
#include "app/host_session.h"
#include "platform/app/external_link.h"
#include "platform/app/platform_kind.h"
#include "platform/app/window.h"
#include "platform/core/screen.h"
#include "platform/input/glfw_input_source.h"
#include "platform/input/input.h"
#include "platform/input/text_entry.h"
#include "platform/input/web_touch_source.h"
#include "platform/input/web_wheel_source.h"
#include "platform/render/gles3/gles3_backend.h"
#include "platform/resources/deferred_files.h"

namespace solar {
namespace {

// A frame that took longer (a hidden tab, a stall) advances time by this much at most.
constexpr float kLongestFrame = 0.1f;
// The page's canvas, which Emscripten's GLFW draws into.
constexpr const char* kCanvas = "#canvas";
// The text resource (fetch-later.txt) that lists the store's files the page build left out of
// the first download, with their sizes.
constexpr const char* kDeferredManifest = "fetch-later";
// Where the page serves those files, relative to the page.
constexpr const char* kDeferredUrl = "resources/";

// JavaScript, which clang-format would take for C++.
// clang-format off
// Android, iPhone and iPod, and iPadOS, which calls itself a Mac with a touch screen.
EM_JS(int, SolarBrowserIsPhone, (), {
  var agent = navigator.userAgent || "";
  if (/Android|iPhone|iPad|iPod/.test(agent)) return 1;
  return /Macintosh/.test(agent) && navigator.maxTouchPoints > 1 ? 1 : 0;
});

// Sets the canvas's drawing size and tells Emscripten's GLFW, whose window is the canvas.
// The device behind WebGL (the page's GL_RENDERER is the browser's name): SwiftShader, a GPU.
EM_JS(char*, SolarRendererNameText, (), {
  const gl = typeof GLctx !== 'undefined' ? GLctx : Module.ctx;
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  const name = (info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) || "";
  return stringToNewUTF8(String(name));
});

std::string SolarRendererName() {
  char* text = SolarRendererNameText();
  std::string name = text != nullptr ? text : "";
  free(text);
  return name;
}

EM_JS(void, SolarSetCanvasSize, (int width, int height), { Browser.setCanvasSize(width, height); });

// Whether the canvas's size on the page (or the device's pixels per CSS pixel) may have changed
// since the last call: asking the page for the canvas's size every frame costs it a layout
// query, where an observer of the canvas and of the window says when to ask.
EM_JS(int, SolarCanvasMayHaveResized, (), {
  if (!Module.solarResize) {
    Module.solarResize = { changed: true };
    const changed = () => { Module.solarResize.changed = true; };
    const canvas = document.querySelector('#canvas');
    if (typeof ResizeObserver === 'undefined' || !canvas) {
      Module.solarResize.always = true;
    } else {
      new ResizeObserver(changed).observe(canvas);
      window.addEventListener('resize', changed);
    }
  }
  const changed = Module.solarResize.changed || Module.solarResize.always;
  Module.solarResize.changed = false;
  return changed ? 1 : 0;
});

// A new tab for the address, which cannot reach back into the page (so window.open says
// nothing of it).
EM_JS(void, SolarOpenTab, (const char* address), {
  window.open(UTF8ToString(address), '_blank', 'noopener');
});

// The event, and the run's exit code where it ended (0 otherwise), as the headless run's.
EM_JS(void, SolarTellPage, (const char* event, int exitCode), {
  if (Module['onSolarEvent']) Module['onSolarEvent'](UTF8ToString(event), exitCode);
});
// clang-format on

struct WebRun {
  WebRun(const Options& given, const std::string& resourcesDir)
      : options(given), session(options, resourcesDir), deferred(resourcesDir, &FetchFile) {}

  static void FetchFile(const std::string& storePath, DeferredFiles::Done done);

  Options options;
  HostSession session;
  DeferredFiles deferred;
  std::unique_ptr<Window> window;
  std::unique_ptr<Gles3Backend> backend;
  std::unique_ptr<GlfwInputSource> mouse;
  WebTouchSource touch;
  WebWheelSource wheel;
  FrameTimes frameTimes;
  FrameTimes updateTimes;
  FrameTimes renderTimes;
  double renderMs = 0.0;
  std::string messages;
  std::string state;
  double lastFrameStart = 0.0;
  int frame = 0;
};

// The one run of the page; it lives as long as the page.
WebRun* run = nullptr;

void WebRun::FetchFile(const std::string& storePath, DeferredFiles::Done done) {
  const std::string url = kDeferredUrl + storePath;
  auto* pending = new DeferredFiles::Done(std::move(done));
  emscripten_async_wget_data(
      url.c_str(), pending,
      [](void* arg, void* data, int size) {
        std::unique_ptr<DeferredFiles::Done> callback(static_cast<DeferredFiles::Done*>(arg));
        const auto* bytes = static_cast<const uint8_t*>(data);
        (*callback)(std::vector<uint8_t>(bytes, bytes + size));
      },
      [](void* arg) {
        std::unique_ptr<DeferredFiles::Done> callback(static_cast<DeferredFiles::Done*>(arg));
        (*callback)(std::nullopt);
      });
}

// The canvas takes its size from the page's style sheet; it draws at the device's pixels.
void FollowCanvasSize(const Window& window) {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
  const int width = std::max(static_cast<int>(std::lround(cssWidth * ratio)), 1);
  const int height = std::max(static_cast<int>(std::lround(cssHeight * ratio)), 1);
  int drawnWidth = 0, drawnHeight = 0;
  window.FramebufferSize(&drawnWidth, &drawnHeight);
  if (width != drawnWidth || height != drawnHeight) SolarSetCanvasSize(width, height);
  Screen::Set(width, height, static_cast<float>(ratio));
}

void Stop(const char* why) {
  emscripten_cancel_main_loop();
  if (run->options.stats) {
    std::cout << HostSession::StatsLine(run->frameTimes, run->backend->LastFrameStats(),
                                        run->updateTimes, run->renderTimes);
  }
  // A run that failed at the end (a dump that could not be written) says so on the page, as a
  // headless run says so in its exit code.
  SolarTellPage(why, run->session.Finish());
}

void Frame() {
  if (SolarCanvasMayHaveResized() != 0) FollowCanvasSize(*run->window);
  run->mouse->BeginFrame(Input::State());
  run->touch.ApplyTo(Input::State());
  run->wheel.ApplyTo(Input::State());
  TextEntry::ApplyTo(Input::State());
  const double start = emscripten_get_now();
  const float dt = run->frame == 0 ? run->options.dt
                                   : static_cast<float>((start - run->lastFrameStart) / 1000.0);
  if (run->frame > 0) run->frameTimes.Add(start - run->lastFrameStart);
  run->lastFrameStart = start;
  run->renderMs = 0.0;
  run->session.GetRuntime().Frame(run->options.dtGiven ? run->options.dt
                                                       : std::clamp(dt, 1e-4f, kLongestFrame));
  run->updateTimes.Add(emscripten_get_now() - start - run->renderMs);
  run->renderTimes.Add(run->renderMs);
  if (++run->frame == 1) SolarTellPage("first-frame", 0);
  if (run->session.GetRuntime().QuitRequested()) {
    Stop("quit");
  } else if (run->options.framesGiven && run->frame >= run->options.frames) {
    Stop("finished");
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* solar_messages() {
  return run != nullptr ? run->messages.c_str() : "";
}

EMSCRIPTEN_KEEPALIVE const char* solar_state() {
  if (run == nullptr) return "";
  run->state = run->session.StateText();
  return run->state.c_str();
}

EMSCRIPTEN_KEEPALIVE int solar_frame() {
  return run != nullptr ? run->frame : 0;
}

EMSCRIPTEN_KEEPALIVE const char* solar_screen_point(const char* name) {
  if (run == nullptr || name == nullptr) return "";
  run->state = run->session.ScreenPointText(name);
  return run->state.c_str();
}

}  // extern "C"

int WebHost::Run(const Options& options, const std::string& resourcesDir) {
  PlatformKind::SetPhone(options.phone || SolarBrowserIsPhone() != 0);
  run = new WebRun(options, resourcesDir);
  run->session.onMessage = [](const std::string& line) { run->messages += line + "\n"; };
  if (const std::string* manifest = run->session.Resources().Text(kDeferredManifest)) {
    for (const std::string& line : run->deferred.AddManifest(*manifest)) {
      std::cerr << "solar: " << kDeferredManifest << ": line not used: " << line << '\n';
    }
    run->session.Resources().SetDeferredFiles(&run->deferred);
  }

  std::string error;
  // The canvas has no samples of its own (WebGL's antialias is chosen before the renderer is
  // known): the back end multisamples it when the renderer is a GPU, as on every host.
  run->window = Window::Open("Solar", options.width, options.height, 0, &error);
  if (!run->window) {
    std::cerr << "solar: cannot draw on this page: " << error << "; the browser needs WebGL 2\n";
    return 1;
  }
  Runtime& runtime = run->session.GetRuntime();
  run->backend = std::make_unique<Gles3Backend>(run->session.Resources(), runtime.GetDiagnostics());
  run->backend->SetRendererName(SolarRendererName());
  run->session.ChooseSamples(*run->backend, false);
  if (!run->backend->Initialize()) return 1;
  run->backend->SetFullDetail(options.fullDetail);
  run->session.ChooseSky(*run->backend);
  runtime.render = [&runtime] {
    const double start = emscripten_get_now();
    run->backend->RenderFrame(runtime.GetScene());
    run->renderMs = emscripten_get_now() - start;
  };
  FollowCanvasSize(*run->window);
  Input::Reset();
  ExternalLink::SetOpener([](const std::string& address) {
    SolarOpenTab(address.c_str());
    return true;
  });
  run->mouse =
      std::make_unique<GlfwInputSource>(static_cast<GLFWwindow*>(run->window->NativeHandle()));
  if (!run->session.BuildScene()) return 2;
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}

}  // namespace solar
