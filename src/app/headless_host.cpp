#include "app/headless_host.h"

#include <iostream>
#include <optional>
#include <variant>

#include "app/state_report.h"
#include "platform/app/file_system.h"
#include "platform/app/scene_registry.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/resources/resource_store.h"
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

int HeadlessHost::Run(const Options& options, const std::string& resourcesDir) {
  const SceneRegistry::Builder* build = SceneRegistry::Find(options.scene);
  if (build == nullptr) {
    std::cerr << "solar: unknown scene " << options.scene << '\n';
    return 2;
  }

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

  ResourceStore resources(resourcesDir);
  if (options.data) resources.OverrideText("SolarSystemData", *options.data);
  Runtime runtime(resources);
  resources.SetDiagnostics(&runtime.GetDiagnostics());
  runtime.GetDiagnostics().onReport = [](const Diagnostic& d) {
    std::cerr << "solar: " << d.message << " [" << d.id << "]\n";
  };

  Input::Reset();
  ScriptedInputSource::Install(input.value_or(ScriptedInputSource()), runtime);
  (*build)(runtime.GetScene());
  SolarSystemHandler* system = FindSystemRoot(runtime.GetScene());
  if (options.printMessages && system != nullptr && system->TextObject) {
    system->TextObject->textChanged.push_back([](const std::string& text) {
      std::cout << "frame " << Time::FrameCount() << ": " << text << '\n';
    });
  }

  for (int frame = 0; frame < options.frames; ++frame) runtime.Frame(options.dt);

  system = FindSystemRoot(runtime.GetScene());
  if (options.dump) {
    if (system == nullptr) {
      std::cerr << "solar: the scene " << options.scene << " has no system to dump\n";
      return 1;
    }
    // The dump appends; start the file afresh so it holds this system once.
    const FileWriteResult cleared = FileSystem::WriteAllText(*options.dump, "");
    if (!cleared.ok) {
      std::cerr << "solar: cannot write " << *options.dump << ": " << cleared.error << '\n';
      return 1;
    }
    system->GenerateFile(*options.dump);
  }
  if (options.printState && system != nullptr)
    StateReport::Print(*system, std::cout, FindShip(runtime.GetScene()));
  std::cout.flush();
  return 0;
}

}  // namespace solar
