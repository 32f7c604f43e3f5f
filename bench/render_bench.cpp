// CPU cost of building and submitting one frame of a system of 45 bodies plus a field of
// asteroid-like renderers, through the null back end (the draw list alone) and through the
// GLES3 back end when an EGL context can be made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gles3/gles3_backend.h"
#include "platform/render/gles3/offscreen_context.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null/null_backend.h"
#include "platform/resources/resource_store.h"

namespace solar {
namespace {

constexpr int kBodies = 45;
constexpr int kAsteroidShapes = 3;

std::shared_ptr<Mesh> Sphere(int segments, int rings) {
  auto mesh = std::make_shared<Mesh>("Sphere");
  for (int r = 0; r <= rings; ++r) {
    const float lat = (static_cast<float>(r) / static_cast<float>(rings) - 0.5f) * 3.14159f;
    for (int s = 0; s <= segments; ++s) {
      const float lon = static_cast<float>(s) / static_cast<float>(segments) * 6.28318f;
      const Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      mesh->positions.push_back(n * 0.5f);
      mesh->normals.push_back(n);
      mesh->uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                           static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = r * row + s;
      mesh->indices.insert(mesh->indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  }
  return mesh;
}

// The scene the explorer shows: a star, planets and moons each with a material of its own,
// a few transparent rings and clouds, and a belt whose rocks share three shapes and one look.
class SystemScene {
 public:
  explicit SystemScene(int asteroids) {
    Scene& scene = runtime_.GetScene();
    SceneObject& view = scene.CreateObject("Camera");
    view.GetTransform().SetPosition({0, 800, -1500});
    view.GetTransform().LookAt({0, 0, 0});
    Camera& camera = view.AddComponent<Camera>();
    camera.farClip = 10000.0f;
    camera.isMain = true;

    for (int i = 0; i < kBodies; ++i) {
      Material material("Body");
      material.shader = i == 0 ? "emissive" : (i % 9 == 0 ? "transparent" : "lit");
      material.color = Color(0.3f + 0.01f * static_cast<float>(i), 0.5f, 0.6f);
      const float angle = static_cast<float>(i) * 0.7f;
      const float distance = static_cast<float>(i) * 20.0f;
      Add(sphere_, material, {distance * std::cos(angle), 0, distance * std::sin(angle)},
          i == 0 ? 40.0f : 4.0f);
    }
    Material rock("Asteroid");
    rock.SetFloat("_NormalStrength", 0.0f);
    for (int i = 0; i < asteroids; ++i) {
      const float angle = static_cast<float>(i) * 2.399963f;
      const float distance = 500.0f + static_cast<float>(i % 97);
      Add(shapes_[i % kAsteroidShapes], rock,
          {distance * std::cos(angle), static_cast<float>(i % 13) - 6.0f,
           distance * std::sin(angle)},
          2.0f + 0.2f * static_cast<float>(i % 7));
    }
  }

  Scene& GetScene() { return runtime_.GetScene(); }
  ResourceStore& Resources() { return resources_; }
  Runtime& GetRuntime() { return runtime_; }

 private:
  void Add(const std::shared_ptr<Mesh>& mesh, const Material& material, Vec3 position, float size) {
    SceneObject& object = runtime_.GetScene().CreateObject("Body");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale({size, size, size});
    object.AddComponent<MeshHolder>().mesh = mesh;
    // Every renderer owns its copy of the material, as loaded bodies and asteroids do.
    object.AddComponent<MeshRenderer>().materials.push_back(std::make_shared<Material>(material));
  }

  ResourceStore resources_{std::filesystem::path("/nonexistent-resource-store")};
  Runtime runtime_{resources_};
  std::shared_ptr<Mesh> sphere_ = Sphere(32, 16);
  std::vector<std::shared_ptr<Mesh>> shapes_ = {Sphere(8, 4), Sphere(9, 5), Sphere(10, 5)};
};

void SetCounters(benchmark::State& state, const RenderStats& stats) {
  state.counters["draws"] = static_cast<double>(stats.drawCalls);
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}

void BM_NullFrame(benchmark::State& state) {
  SystemScene system(static_cast<int>(state.range(0)));
  NullBackend backend;
  for (auto _ : state) backend.RenderFrame(system.GetScene());
  SetCounters(state, backend.LastFrameStats());
}
BENCHMARK(BM_NullFrame)->Arg(0)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Gles3Frame(benchmark::State& state) {
  std::string error;
  auto context = OffscreenContext::Create(640, 360, &error);
  if (!context) {
    state.SkipWithError(("no EGL context: " + error).c_str());
    return;
  }
  Screen::Set(640, 360, 1.0f);
  SystemScene system(static_cast<int>(state.range(0)));
  system.GetRuntime().GetDiagnostics().onReport = nullptr;
  Gles3Backend backend(system.Resources(), system.GetRuntime().GetDiagnostics());
  if (!backend.Initialize()) {
    state.SkipWithError("a shader did not compile");
    return;
  }
  backend.SetScreenFramebuffer(context->Framebuffer());
  backend.RenderFrame(system.GetScene());  // uploads meshes and textures once
  context->Finish();
  for (auto _ : state) {
    backend.RenderFrame(system.GetScene());
    // The software renderer draws on its own threads; wait for it outside the measured time.
    state.PauseTiming();
    context->Finish();
    state.ResumeTiming();
  }
  SetCounters(state, backend.LastFrameStats());
}
BENCHMARK(BM_Gles3Frame)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace solar
