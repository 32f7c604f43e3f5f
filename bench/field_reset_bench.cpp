// Frames of the shipped system while its asteroids are dressed: a whole-system reset (as the
// scale switch makes one), a level switch of every body, and a belt refilled with another
// count, at growing belt sizes. Each iteration runs frames until the work has ended and
// reports the longest of them and how many it took; the iteration's time is the whole work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bodies/planet_handler.h"
#include "foundation/object_handler.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/ui_text.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr const char* kBelt = "Main Belt";

// The shipped description with the main belt holding `rocks` asteroids, in a scratch file.
class BeltDescription {
 public:
  explicit BeltDescription(int rocks)
      : path_(std::filesystem::temp_directory_path() /
              ("solar-field-bench-" + std::to_string(rocks) + ".txt")) {
    std::ifstream shipped(std::filesystem::path(SOLAR_SOURCE_DIR) / "assets" /
                          "SolarSystemData.txt");
    std::ostringstream out;
    std::string line;
    bool inBelt = false;
    while (std::getline(shipped, line)) {
      if (line.rfind("Name=", 0) == 0) inBelt = line == std::string("Name=") + kBelt;
      if (inBelt && line.rfind("AsteroidaCount=", 0) == 0)
        line = "AsteroidaCount=" + std::to_string(rocks);
      out << line << '\n';
    }
    std::ofstream(path_, std::ios::binary) << out.str();
  }
  ~BeltDescription() { std::filesystem::remove(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The explorer's system root over the real resource store, loaded and reset once.
class LoadedSystem {
 public:
  explicit LoadedSystem(int rocks) : description_(rocks), resources_(SOLAR_RESOURCES_DIR) {
    ObjectHandler::ResetSharedSettings();
    Random::Seed(1);
    resources_.OverrideText("SolarSystemData", description_.Path());
    runtime_ = std::make_unique<Runtime>(resources_);
    SceneObject& textObject = runtime_->GetScene().CreateObject("ProgressText");
    UiText& text = textObject.AddComponent<UiText>();
    text.textChanged.push_back([this](const std::string& m) { welcomes_ += m == kWelcome; });
    SceneObject& rootObject = runtime_->GetScene().CreateObject("SolarSystem");
    root_ = &rootObject.AddComponent<SolarSystemHandler>();
    root_->AutoGenerateByFile = true;
    root_->AnimationEnabled = true;
    root_->SystemMode = SolarSystemHandler::SystemModes::Smart;
    root_->TextObject = &text;
    RunUntilSettled([] {}, true);
    for (PlanetHandler* body : root_->GetSceneObject().GetComponentsInChildren<PlanetHandler>())
      if (body->Category == "AsteroidField") fields_.push_back(body);
  }
  ~LoadedSystem() { ObjectHandler::ResetSharedSettings(); }

  SolarSystemHandler& Root() { return *root_; }
  PlanetHandler& Belt() { return *root_->FindTarget(kBelt)->GetComponent<PlanetHandler>(); }

  struct Run {
    double longestMs = 0.0;
    int frames = 0;
  };
  // Asks for work, then runs frames until every field is dressed and, for a reset, until its
  // messages have ended.
  Run RunUntilSettled(const std::function<void()>& ask, bool reset) {
    const int welcomesBefore = welcomes_;
    ask();
    Run run;
    do {
      const auto start = std::chrono::steady_clock::now();
      runtime_->Frame(kFrameTime);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      run.longestMs = std::max(run.longestMs, took.count());
      ++run.frames;
    } while (!Settled(reset && welcomes_ == welcomesBefore) && run.frames < kMaxFrames);
    return run;
  }

 private:
  static constexpr const char* kWelcome = "Wellcome passengers!";
  static constexpr int kMaxFrames = 100000;

  bool Settled(bool welcomeAwaited) {
    if (welcomeAwaited) return false;
    // Looked for among the bodies while loading; kept afterwards, as a walk of every rock
    // would cost more than the frames measured.
    if (fields_.empty()) {
      for (PlanetHandler* body : root_->GetSceneObject().GetComponentsInChildren<PlanetHandler>())
        if (body->AsteroidsBeingDressed()) return false;
      return true;
    }
    return std::none_of(fields_.begin(), fields_.end(),
                        [](PlanetHandler* field) { return field->AsteroidsBeingDressed(); });
  }

  BeltDescription description_;
  ResourceStore resources_;
  std::unique_ptr<Runtime> runtime_;
  SolarSystemHandler* root_ = nullptr;
  std::vector<PlanetHandler*> fields_;
  int welcomes_ = 0;
};

void Report(benchmark::State& state, const LoadedSystem::Run& run) {
  state.counters["longest_frame_ms"] = run.longestMs;
  state.counters["frames"] = run.frames;
  state.counters["rocks"] = static_cast<double>(state.range(0));
}

void SystemReset(benchmark::State& state) {
  LoadedSystem system(static_cast<int>(state.range(0)));
  LoadedSystem::Run run;
  for (auto _ : state) run = system.RunUntilSettled([&] { system.Root().ResetAll = true; }, true);
  Report(state, run);
}

void LevelSwitch(benchmark::State& state) {
  LoadedSystem system(static_cast<int>(state.range(0)));
  bool low = true;
  LoadedSystem::Run run;
  for (auto _ : state) {
    run = system.RunUntilSettled(
        [&] {
          const auto level =
              low ? ObjectHandler::ResulutionTypes::LO : ObjectHandler::ResulutionTypes::HI;
          for (PlanetHandler* body :
               system.Root().GetSceneObject().GetComponentsInChildren<PlanetHandler>())
            body->ResulutionType = level;
        },
        false);
    low = !low;
  }
  Report(state, run);
}

void BeltRefill(benchmark::State& state) {
  // Within the cap, so that both counts are made as asked.
  const int32_t rocks =
      std::min(static_cast<int32_t>(state.range(0)), PlanetHandler::kMaxAsteroids);
  LoadedSystem system(rocks);
  bool fewer = true;
  LoadedSystem::Run run;
  for (auto _ : state) {
    run = system.RunUntilSettled(
        [&] {
          PlanetHandler& belt = system.Belt();
          belt.AsteroidaCount = fewer ? rocks - 1 : rocks;
          belt.AnimationReset = true;
        },
        false);
    fewer = !fewer;
  }
  Report(state, run);
}

BENCHMARK(SystemReset)->Arg(3000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelSwitch)->Arg(3000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BeltRefill)->Arg(3000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace solar
