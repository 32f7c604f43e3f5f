// The sky's part of a frame's CPU on a screen without multisampling (a software renderer's):
// the explorer's default start through the GLES3 back end, waiting for the GPU (on llvmpipe:
// its drawing threads) inside the measured time, with the sky kept and drawn again a band at a
// time as the camera follows the Earth, left out (the colour only cleared), and drawn whole in
// every frame, side by side in one run. Each iteration is one frame of 1/60 s, so a run of a
// few seconds holds many bands' drawings: the mean is the sky's cost spread over the frames.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

#include "foundation/object_handler.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/render/gles3/gles3_backend.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/resources/resource_store.h"
#include "scenes/main_scene.h"

namespace solar {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Past the welcome and the first pictures' uploads.
constexpr int kSettleFrames = 100;
constexpr float kFrameTime = 1.0f / 60.0f;

const char* const kNames[] = {"kept", "left out", "every frame", "shown only", "band every frame"};

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// range(0): the sky's drawing, as Gles3Backend::SkyDrawing; range(1): 1 to read the sky's own
// CPU between marks round it (which split the GPU's work, so the frame costs a little more).
void SkyShare(benchmark::State& state) {
  ObjectHandler::ResetSharedSettings();
  ResourceStore resources(SOLAR_RESOURCES_DIR);
  Runtime runtime(resources);
  runtime.GetDiagnostics().onReport = nullptr;
  std::string error;
  auto context = OffscreenContext::Create(kWidth, kHeight, &error);
  if (!context) {
    state.SkipWithError(("no EGL context: " + error).c_str());
    return;
  }
  Screen::Set(kWidth, kHeight, 1.0f);
  Gles3Backend backend(resources, runtime.GetDiagnostics());
  // As the program chooses on a software renderer: no multisampling, so the sky is kept.
  backend.SetSamples(1);
  if (!backend.Initialize()) {
    state.SkipWithError("a shader did not compile");
    return;
  }
  backend.SetScreenFramebuffer(context->Framebuffer());
  backend.SetSkyDrawing(static_cast<Gles3Backend::SkyDrawing>(state.range(0)));
  runtime.render = [&runtime, &backend] { backend.RenderFrame(runtime.GetScene()); };
  MainScene::Build(runtime.GetScene());
  for (int i = 0; i < kSettleFrames; ++i) runtime.Frame(kFrameTime);
  context->Finish();
  const uint64_t bandsBefore = backend.SkyBandsDrawn();
  double skySeconds = 0.0;
  double skyBegan = 0.0;
  bool inSky = false;
  if (state.range(1) != 0) {
    backend.SetSkyMark([&] {
      const double now = ProcessSeconds();
      if (inSky) skySeconds += now - skyBegan;
      skyBegan = now;
      inSky = !inSky;
    });
  }
  const double began = ProcessSeconds();
  for (auto _ : state) {
    runtime.Frame(kFrameTime);
    context->Finish();
  }
  const double frameSeconds = ProcessSeconds() - began;
  backend.SetSkyMark(nullptr);
  if (state.range(1) != 0) {
    state.counters["sky_ms"] =
        benchmark::Counter(1e3 * skySeconds / static_cast<double>(state.iterations()));
    state.counters["sky_share"] = skySeconds / frameSeconds;
  }
  state.counters["bands"] =
      benchmark::Counter(static_cast<double>(backend.SkyBandsDrawn() - bandsBefore),
                         benchmark::Counter::kAvgIterations);
  state.SetLabel(kNames[state.range(0)]);
  ObjectHandler::ResetSharedSettings();
}
BENCHMARK(SkyShare)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace solar
BENCHMARK_MAIN();
