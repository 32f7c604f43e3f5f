// The explorer with a description of 1,000 and 10,000 bodies (a star, planets round it, four
// moons round each planet), from the program's start to "Wellcome passengers!" and on, through
// the back end that builds each frame's draw list and draws nothing. Every frame's CPU time on
// the frame thread is taken, so what the paced frames of the load and the reset cost shows
// beside the whole load's CPU and the frame once the system stands. Each paced frame's CPU is
// also split by the steps of the frame (updates, tasks, late updates, the draw list's build):
// the mean over the paced frames, and the split of the longest one.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/object_handler.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/render/null/null_backend.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/ui_text.h"
#include "scenes/main_scene.h"

namespace solar {
namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr const char* kWelcome = "Wellcome passengers!";
// Frames measured once the system stands.
constexpr int kStandingFrames = 120;

// A star, then planets in widening orbits, each followed by four moons of its own.
std::string Description(int bodies) {
  std::string text =
      "Name=Sun\nCategory=Star\nRadius=695.7\nAxialTilt=0,0,7.25\nRotation=25.38\n"
      "MaterialName=Star\nCREATE\n";
  std::string planet;
  for (int i = 1; i < bodies; ++i) {
    const bool moon = i % 5 != 1;
    if (!moon) planet = "Planet" + std::to_string(i);
    const std::string name = moon ? "Moon" + std::to_string(i) : planet;
    text += "Name=" + name + "\nCategory=" + (moon ? "Moon" : "Planet") + "\n";
    text += "Radius=" + std::to_string(1 + i % 7) + ".25\nAxialTilt=0,0,23.44\nRotation=0.997\n";
    text += "Parent=" + (moon ? planet : std::string("Sun")) + "\n";
    text += "Distant=" + std::to_string(moon ? 20 + (i % 5) * 15 : 40000 + i * 370) + "\n";
    text += std::string("Period=") + (moon ? "27.3" : "365.256") + "\nMaterialName=Planet\n";
    text += "CREATE\n";
  }
  return text + "END\n";
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// A frame's CPU seconds by step of the frame, as the runtime reports their ends.
struct StepTimes {
  static constexpr size_t kSteps = static_cast<size_t>(Runtime::FramePhase::SceneLoad) + 1;
  std::array<double, kSteps> seconds{};
};

// The steps a paced frame is split into in the counters, and their counters' names.
struct MeasuredStep {
  Runtime::FramePhase phase;
  const char* name;
};
constexpr MeasuredStep kMeasuredSteps[] = {{Runtime::FramePhase::Update, "update"},
                                           {Runtime::FramePhase::Tasks, "tasks"},
                                           {Runtime::FramePhase::LateUpdate, "late_update"},
                                           {Runtime::FramePhase::Render, "draw_list"}};

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void BM_BigSystem(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  const auto path =
      std::filesystem::temp_directory_path() /
      ("solar-big-system-" + std::to_string(getpid()) + "-" + std::to_string(bodies) + ".txt");
  std::ofstream(path) << Description(bodies);
  for (auto _ : state) {
    ObjectHandler::ResetSharedSettings();
    Screen::Set(1280, 720, 1.0f);
    Input::Reset();
    Random::Seed(1);
    ResourceStore resources(SOLAR_RESOURCES_DIR);
    resources.OverrideText("SolarSystemData", path);
    Runtime runtime(resources);
    NullBackend backend;
    runtime.GetDiagnostics().onReport = nullptr;
    runtime.render = [&] { backend.RenderFrame(runtime.GetScene()); };

    const double start = ThreadCpuSeconds();
    MainScene::Build(runtime.GetScene());
    bool welcomed = false;
    SceneObject* progress = runtime.GetScene().Find("ProgressText");
    if (progress == nullptr || progress->GetComponent<UiText>() == nullptr) {
      state.SkipWithError("no progress text");
      break;
    }
    progress->GetComponent<UiText>()->textChanged.push_back(
        [&](const std::string& m) { welcomed |= m == kWelcome; });
    std::vector<double> loading;
    std::vector<StepTimes> loadingSteps;
    StepTimes steps;
    double stepStart = 0.0;
    runtime.phaseEnded = [&](Runtime::FramePhase phase) {
      const double now = ThreadCpuSeconds();
      steps.seconds[static_cast<size_t>(phase)] = now - stepStart;
      stepStart = now;
    };
    while (!welcomed && loading.size() < 100000) {
      const double before = ThreadCpuSeconds();
      stepStart = before;
      runtime.Frame(kFrameTime);
      loading.push_back(ThreadCpuSeconds() - before);
      loadingSteps.push_back(steps);
    }
    runtime.phaseEnded = nullptr;
    const double load = ThreadCpuSeconds() - start;
    std::vector<double> standing;
    for (int i = 0; i < kStandingFrames; ++i) {
      const double before = ThreadCpuSeconds();
      runtime.Frame(kFrameTime);
      standing.push_back(ThreadCpuSeconds() - before);
    }
    if (!welcomed) state.SkipWithError("no welcome");
    // The first frames build the scene's interface and read the store: not a paced frame.
    const auto paced = loading.size() > 3 ? loading.begin() + 3 : loading.end();
    state.counters["frames_to_welcome"] = static_cast<double>(loading.size());
    state.counters["load_cpu_s"] = load;
    state.counters["paced_frame_max_ms"] =
        paced == loading.end() ? 0.0 : 1e3 * *std::max_element(paced, loading.end());
    state.counters["paced_frame_median_ms"] = 1e3 * Median({paced, loading.end()});
    state.counters["standing_frame_ms"] = 1e3 * Median(standing);
    state.counters["draws"] = static_cast<double>(backend.LastFrameStats().drawCalls);
    const size_t first = static_cast<size_t>(paced - loading.begin());
    const size_t longest =
        paced == loading.end()
            ? loading.size()
            : static_cast<size_t>(std::max_element(paced, loading.end()) - loading.begin());
    for (const MeasuredStep& step : kMeasuredSteps) {
      const auto index = static_cast<size_t>(step.phase);
      double sum = 0.0;
      for (size_t i = first; i < loadingSteps.size(); ++i) sum += loadingSteps[i].seconds[index];
      const size_t count = loadingSteps.size() - first;
      state.counters[std::string("paced_") + step.name + "_mean_ms"] =
          count == 0 ? 0.0 : 1e3 * sum / static_cast<double>(count);
      state.counters[std::string("longest_") + step.name + "_ms"] =
          longest < loadingSteps.size() ? 1e3 * loadingSteps[longest].seconds[index] : 0.0;
    }
    ObjectHandler::ResetSharedSettings();
    Input::Reset();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_BigSystem)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace solar

BENCHMARK_MAIN();
