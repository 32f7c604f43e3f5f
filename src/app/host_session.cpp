/*
 * Holds what a run needs around its frames: resources, runtime, preferences, sound and the scene
 * named in the options. A host constructs the session, picks samples and sky for its render back
 * end, calls BuildScene, runs frames and ends with Finish, whose result is the exit code.
 * AttachToScene ties each loaded scene to the options, and the report methods look up the system
 * again in the current scene, because the player may have moved to another one.
 */
#include "app/host_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/state_report.h"
#include "platform/app/audio_device.h"
#include "platform/app/file_preferences_backend.h"
#include "platform/app/file_system.h"
#include "platform/app/preferences.h"
#include "platform/app/process_memory.h"
#include "platform/app/scene_registry.h"
#include "platform/app/wall_clock.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/web_preferences_backend.h"
#endif
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/gles3/gles3_backend.h"
#include "platform/render/render_backend.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_text_finder.h"
#include "scenes/overview_camera.h"
#include "ship/ship_interface.h"
#include "system/solar_system_handler.h"
#include "system/utc_date.h"

namespace solar {
namespace {

// Returns the first match in root order, or null for a scene without a system, so callers have to
// check.
SolarSystemHandler* FindSystemRoot(Scene& scene) {
  for (SceneObject* root : scene.Roots()) {
    if (auto* system = root->GetComponentInChildren<SolarSystemHandler>()) return system;
  }
  return nullptr;
}

// The walk visits every object, and the null test keeps the first ship found instead of the last.
ShipInterface* FindShip(Scene& scene) {
  ShipInterface* ship = nullptr;
  scene.ForEachObject([&ship](SceneObject& object) {
    if (ship == nullptr) ship = object.GetComponent<ShipInterface>();
  });
  return ship;
}

}  // namespace

void HostSession::ChooseSky(Gles3Backend& backend) const {
  switch (options_->sky) {
    case Options::Sky::kKept:
      backend.SetSkyDrawing(Gles3Backend::SkyDrawing::kKept);
      break;
    case Options::Sky::kLeftOut:
      backend.SetSkyDrawing(Gles3Backend::SkyDrawing::kLeftOut);
      break;
    case Options::Sky::kEveryFrame:
      backend.SetSkyDrawing(Gles3Backend::SkyDrawing::kEveryFrame);
      break;
  }
}

// A run that writes a picture is treated as if the sample count had been asked for, so it goes
// through SetSamples even when the value is just the default.
void HostSession::ChooseSamples(Gles3Backend& backend, bool writesPicture) const {
  if (options_->samplesGiven || writesPicture) {
    backend.SetSamples(options_->samples);
  } else {
    backend.SetDefaultSamples(options_->samples);
  }
}

// Keeps a pointer to the options, so they must outlive the session. The data override is in place
// before the runtime is made, while the diagnostics belong to the runtime and can be handed to the
// resources only afterwards. The report handler is set before the preferences open, so that a
// problem met there is printed.
HostSession::HostSession(const Options& options, const std::string& resourcesDir)
    : options_(&options), resources_(resourcesDir) {
  if (options.data) resources_.OverrideText("SolarSystemData", *options.data);
  runtime_ = std::make_unique<Runtime>(resources_);
  resources_.SetDiagnostics(&runtime_->GetDiagnostics());
  runtime_->GetDiagnostics().onReport = [](const Diagnostic& d) {
    std::cerr << "solar: " << d.message << " [" << d.id << "]\n";
  };
  OpenPreferences();
  runtime_->endFrame = [] { Preferences::Save(); };
  AudioDevice::SetDiagnostics(&runtime_->GetDiagnostics());
  // Each kind of host heeds one switch only: --mute has no effect on a headless run, nor --audio
  // on a window.
  AudioDevice::SetEnabled(options.headless ? options.audio : !options.mute);
}

// Preferences close first, while the diagnostics they were opened with still exist; these go with
// the runtime.
HostSession::~HostSession() {
  Preferences::Close();
  // The scene's sounds go before the device they play on.
  runtime_.reset();
  AudioDevice::Close();
  AudioDevice::SetDiagnostics(nullptr);
}

void HostSession::OpenPreferences() {
#ifdef __EMSCRIPTEN__
  // In a browser, the page's local storage.
  Preferences::Open(std::make_unique<WebPreferencesBackend>(), &runtime_->GetDiagnostics());
#else
  // A path from --prefs wins over the default one. With neither, preferences open without a
  // backend and the run goes on after a report.
  std::optional<std::string> path =
      options_->prefs ? options_->prefs : FilePreferencesBackend::DefaultPath();
  if (!path) {
    runtime_->GetDiagnostics().Report(
        "prefs-unwritable",
        "neither XDG_CONFIG_HOME nor HOME is set: preferences are kept for this run only");
    Preferences::Open(nullptr, &runtime_->GetDiagnostics());
    return;
  }
  Preferences::Open(std::make_unique<FilePreferencesBackend>(*path), &runtime_->GetDiagnostics());
#endif
}

// Returns false only for a scene name that is not registered. The first scene is attached by a
// direct call, later ones through the sceneLoaded hook.
bool HostSession::BuildScene() {
  const SceneRegistry::Builder* build = SceneRegistry::Find(options_->scene);
  if (build == nullptr) {
    std::cerr << "solar: unknown scene " << options_->scene << '\n';
    return false;
  }
  (*build)(runtime_->GetScene());
  AttachToScene();
  // A scene the player goes to (the menu's "Explore") is watched like the first one.
  runtime_->sceneLoaded = [this] { AttachToScene(); };
  return true;
}

// An explicit date comes first, then the present moment for a window or --date now. An empty
// result tells AttachToScene to leave the system's clock alone.
std::optional<double> HostSession::StartDate() const {
  if (options_->date) return options_->date;
  // Headless runs stay at the epoch, so that their pictures and figures repeat.
  if (options_->dateNow || !options_->headless)
    return UtcDate::JulianFromUnixSeconds(WallClock::UnixSeconds());
  return std::nullopt;
}

// Runs once for each scene. One without a system, such as a menu may be, is left as it is.
void HostSession::AttachToScene() {
  SolarSystemHandler* system = FindSystemRoot(runtime_->GetScene());
  if (system != nullptr) {
    if (const std::optional<double> start = StartDate()) system->Clock.Set(*start);
  }
  if (!options_->view.empty() && system != nullptr) {
    OverviewCamera::Install(runtime_->GetScene(), system->GetSceneObject(), options_->view);
  }
  if (system != nullptr && system->TextObject) {
    system->TextObject->textChanged.push_back([this](const std::string& text) {
      const std::string line = "frame " + std::to_string(Time::FrameCount()) + ": " + text;
      // Flushed, so that whoever watches a running window sees each message as it comes.
      if (options_->printMessages) std::cout << line << std::endl;
      // The listener gets each line whether or not messages are printed.
      if (onMessage) onMessage(line);
    });
  }
}

// The requested reports come out in a fixed order: dump, state, screen point, interface texts. A
// dump that cannot be made returns 1 before the others are printed, whereas --print-state without
// a system just prints nothing.
int HostSession::Finish() {
  SolarSystemHandler* system = FindSystemRoot(runtime_->GetScene());
  if (options_->dump) {
    if (system == nullptr) {
      std::cerr << "solar: the scene " << options_->scene << " has no system to dump\n";
      return 1;
    }
    // The file holds this system once, replaced as a whole: a failed write leaves the last
    // dump as it was.
    const FileWriteResult written = FileSystem::WriteAllText(*options_->dump, system->DumpText());
    if (!written.ok) {
      std::cerr << "solar: the dump is not written: " << written.error << '\n';
      return 1;
    }
  }
  if (options_->printState && system != nullptr) {
    StateReport::Print(*system, std::cout, FindShip(runtime_->GetScene()));
  }
  if (options_->printScreen) std::cout << ScreenPointText(*options_->printScreen) << '\n';
  if (options_->printUi) PrintUi();
  Preferences::Save();
  std::cout.flush();
  return 0;
}

void HostSession::PrintUi() {
  for (const UiTextFinder::Shown& shown : UiTextFinder::Visible(runtime_->GetScene())) {
    // One line each: a text's own line breaks would read as further lines.
    std::string text = shown.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::cout << "ui " << std::lround(shown.rect.x) << ' ' << std::lround(shown.rect.y) << ' '
              << std::lround(shown.rect.width) << ' ' << std::lround(shown.rect.height) << ' '
              << text << '\n';
  }
}

// The same report as --print-state, as a string; empty when the scene has no system.
std::string HostSession::StateText() {
  SolarSystemHandler* system = FindSystemRoot(runtime_->GetScene());
  if (system == nullptr) return {};
  std::ostringstream text;
  StateReport::Print(*system, text, FindShip(runtime_->GetScene()));
  return text.str();
}

std::string HostSession::StatsLine(const FrameTimes& frames, const RenderStats& last,
                                   const FrameTimes& update, const FrameTimes& render) {
  char line[512];
  // The counters are cast because %llu needs exactly that type. The buffer bounds the line: a
  // longer one would be cut, losing its line break.
  std::snprintf(line, sizeof line,
                "stats: frames %zu, frame time median %.2f ms, 95th percentile %.2f ms, "
                "draw calls %llu, triangles %llu per frame, longest %.2f ms, "
                "peak memory %.0f MB, update median %.2f ms, render submit median %.2f ms, "
                "later half's update mean %.3f ms, render submit mean %.3f ms\n",
                frames.Count(), frames.Median(), frames.Percentile(95.0),
                static_cast<unsigned long long>(last.drawCalls),
                static_cast<unsigned long long>(last.triangles),
                frames.LongestAfter(kSettleMilliseconds), ProcessMemory::PeakMegabytes(),
                update.Median(), render.Median(), update.MeanOfLaterHalf(),
                render.MeanOfLaterHalf());
  return line;
}

// "screen NAME X Y": an interface element's centre, or where an object's centre shows through
// the main camera; "screen NAME none" when it is not there or behind the camera.
std::string HostSession::ScreenPointText(const std::string& name) {
  Scene& scene = runtime_->GetScene();
  const SceneObject* target = scene.Find(name);
  const Camera* camera = Camera::Main(scene);
  // The z value decides whether there is a point to print. It starts at -1, so a missing object or
  // camera ends as "none"; an interface element gets 1 and needs no camera; for other objects it
  // comes from the camera. A point beyond the screen's edges is still printed, as x and y are not
  // checked.
  Vec3 screen{0.0f, 0.0f, -1.0f};
  if (const UiRect* rect = target != nullptr ? target->GetComponent<UiRect>() : nullptr) {
    const Vec2 centre = rect->ScreenRectangle().Center();
    screen = {centre.x, centre.y, 1.0f};
  } else if (target != nullptr && camera != nullptr) {
    screen = camera->WorldToScreenPoint(target->GetTransform().Position());
  }
  std::ostringstream text;
  text << "screen " << name << ' ';
  if (screen.z <= 0.0f) {
    text << "none";
  } else {
    text << screen.x << ' ' << screen.y;
  }
  return text.str();
}

}  // namespace solar
