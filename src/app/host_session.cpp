#include "app/host_session.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "app/state_report.h"
#include "platform/app/audio_device.h"
#include "platform/app/file_preferences_backend.h"
#include "platform/app/file_system.h"
#include "platform/app/preferences.h"
#include "platform/app/scene_registry.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_text_finder.h"
#include "scenes/overview_camera.h"
#include "ship/ship_interface.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

SolarSystemHandler* FindSystemRoot(Scene& scene) {
  for (SceneObject* root : scene.Roots()) {
    if (auto* system = root->GetComponentInChildren<SolarSystemHandler>()) return system;
  }
  return nullptr;
}

ShipInterface* FindShip(Scene& scene) {
  ShipInterface* ship = nullptr;
  scene.ForEachObject([&ship](SceneObject& object) {
    if (ship == nullptr) ship = object.GetComponent<ShipInterface>();
  });
  return ship;
}

}  // namespace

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
  AudioDevice::SetEnabled(options.headless ? options.audio : !options.mute);
}

HostSession::~HostSession() {
  Preferences::Close();
  // The scene's sounds go before the device they play on.
  runtime_.reset();
  AudioDevice::Close();
  AudioDevice::SetDiagnostics(nullptr);
}

void HostSession::OpenPreferences() {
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
}

bool HostSession::BuildScene() {
  const SceneRegistry::Builder* build = SceneRegistry::Find(options_->scene);
  if (build == nullptr) {
    std::cerr << "solar: unknown scene " << options_->scene << '\n';
    return false;
  }
  (*build)(runtime_->GetScene());
  SolarSystemHandler* system = FindSystemRoot(runtime_->GetScene());
  if (!options_->view.empty() && system != nullptr) {
    OverviewCamera::Install(runtime_->GetScene(), system->GetSceneObject(), options_->view);
  }
  if (options_->printMessages && system != nullptr && system->TextObject) {
    system->TextObject->textChanged.push_back([](const std::string& text) {
      // Flushed, so that whoever watches a running window sees each message as it comes.
      std::cout << "frame " << Time::FrameCount() << ": " << text << std::endl;
    });
  }
  return true;
}

int HostSession::Finish() {
  SolarSystemHandler* system = FindSystemRoot(runtime_->GetScene());
  if (options_->dump) {
    if (system == nullptr) {
      std::cerr << "solar: the scene " << options_->scene << " has no system to dump\n";
      return 1;
    }
    // The dump appends; start the file afresh so it holds this system once.
    const FileWriteResult cleared = FileSystem::WriteAllText(*options_->dump, "");
    if (!cleared.ok) {
      std::cerr << "solar: cannot write " << *options_->dump << ": " << cleared.error << '\n';
      return 1;
    }
    // A disk that fills up fails only on the write, after the file opened fine.
    const FileWriteResult written = system->GenerateFile(*options_->dump);
    if (!written.ok) {
      std::cerr << "solar: cannot write " << *options_->dump << ": " << written.error << '\n';
      return 1;
    }
  }
  if (options_->printState && system != nullptr) {
    StateReport::Print(*system, std::cout, FindShip(runtime_->GetScene()));
  }
  if (options_->printScreen) PrintScreenPoint(*options_->printScreen);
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

void HostSession::PrintScreenPoint(const std::string& name) {
  Scene& scene = runtime_->GetScene();
  const SceneObject* target = scene.Find(name);
  const Camera* camera = Camera::Main(scene);
  const Vec3 screen = target != nullptr && camera != nullptr
                          ? camera->WorldToScreenPoint(target->GetTransform().Position())
                          : Vec3{0.0f, 0.0f, -1.0f};
  if (screen.z <= 0.0f) {
    std::cout << "screen " << name << " none\n";
    return;
  }
  std::cout << "screen " << name << ' ' << screen.x << ' ' << screen.y << '\n';
}

}  // namespace solar
