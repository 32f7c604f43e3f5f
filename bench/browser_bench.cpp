// CPU cost of one whole frame of the explorer on the shipped system, with the object browser's
// main list open (a live preview camera for each of its bodies) against closed, through the
// null back end and through the GLES3 back end when an EGL context can be made.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "foundation/object_handler.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/gles3/gles3_backend.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/render/null/null_backend.h"
#include "platform/resources/resource_store.h"
#include "scenes/main_scene.h"
#include "ship/ship_interface.h"

namespace solar {
namespace {

// Frames for the loader and the reset to finish and the asteroid fields to fill.
constexpr int kSettleFrames = 40;
constexpr float kFrameTime = 1.0f / 60.0f;

// The explorer's scene, loaded; range(0) 1 opens the main list.
class Explorer {
 public:
  explicit Explorer(benchmark::State& state) {
    ObjectHandler::ResetSharedSettings();
    runtime_.GetDiagnostics().onReport = nullptr;
    MainScene::Build(runtime_.GetScene());
    open_ = state.range(0) != 0;
  }
  ~Explorer() { ObjectHandler::ResetSharedSettings(); }

  Runtime& GetRuntime() { return runtime_; }
  ResourceStore& Resources() { return resources_; }

  // Lets the system load, then opens the list when asked.
  void Settle() {
    for (int i = 0; i < kSettleFrames; ++i) runtime_.Frame(kFrameTime);
    if (open_) {
      runtime_.GetScene().Find("Ship")->GetComponent<ShipInterface>()->ShowMainObjects();
    }
    for (int i = 0; i < 3; ++i) runtime_.Frame(kFrameTime);
  }

 private:
  ResourceStore resources_{SOLAR_RESOURCES_DIR};
  Runtime runtime_{resources_};
  bool open_ = false;
};

void SetCounters(benchmark::State& state, const RenderStats& stats) {
  state.counters["cameras"] = static_cast<double>(stats.cameras);
  state.counters["draws"] = static_cast<double>(stats.drawCalls);
}

void BM_ExplorerNullFrame(benchmark::State& state) {
  Screen::Set(1280, 720, 1.0f);
  Explorer explorer(state);
  NullBackend backend;
  Runtime& runtime = explorer.GetRuntime();
  runtime.render = [&] { backend.RenderFrame(runtime.GetScene()); };
  explorer.Settle();
  for (auto _ : state) runtime.Frame(kFrameTime);
  SetCounters(state, backend.LastFrameStats());
}
BENCHMARK(BM_ExplorerNullFrame)->ArgName("listOpen")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExplorerGles3Frame(benchmark::State& state) {
  std::string error;
  auto context = OffscreenContext::Create(640, 360, &error);
  if (!context) {
    state.SkipWithError(("no EGL context: " + error).c_str());
    return;
  }
  Screen::Set(640, 360, 1.0f);
  Explorer explorer(state);
  Runtime& runtime = explorer.GetRuntime();
  Gles3Backend backend(explorer.Resources(), runtime.GetDiagnostics());
  if (!backend.Initialize()) {
    state.SkipWithError("a shader did not compile");
    return;
  }
  backend.SetScreenFramebuffer(context->Framebuffer());
  runtime.render = [&] { backend.RenderFrame(runtime.GetScene()); };
  explorer.Settle();
  context->Finish();
  for (auto _ : state) {
    runtime.Frame(kFrameTime);
    // The software renderer draws on its own threads; wait for it outside the measured time.
    state.PauseTiming();
    context->Finish();
    state.ResumeTiming();
  }
  SetCounters(state, backend.LastFrameStats());
}
BENCHMARK(BM_ExplorerGles3Frame)
    ->ArgName("listOpen")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace solar
BENCHMARK_MAIN();
