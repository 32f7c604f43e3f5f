// Start-up cost of the asset catalogues (the baked meshes of the build's store, one large OBJ)
// and the cost of the one ray cast the explorer makes per frame, at growing scene sizes.
#include <benchmark/benchmark.h>

#include <cmath>

#include <string>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/resources/obj_reader.h"
#include "platform/resources/resource_store.h"

namespace solar {
namespace {

void BM_LoadBakedMeshCatalogue(benchmark::State& state) {
  size_t meshes = 0;
  for (auto _ : state) {
    ResourceStore store(SOLAR_RESOURCES_DIR);
    meshes = store.Meshes().size();
    benchmark::DoNotOptimize(meshes);
  }
  state.counters["meshes"] = static_cast<double>(meshes);
}
BENCHMARK(BM_LoadBakedMeshCatalogue)->Unit(benchmark::kMillisecond);

void BM_ReadLargestSphere(benchmark::State& state) {
  ResourceStore store(SOLAR_RESOURCES_DIR);
  const std::vector<uint8_t>* bytes = store.Bytes("Mesh/Sphere-Hi.obj");
  if (bytes == nullptr) {
    state.SkipWithError("no baked Sphere-Hi in the build's store");
    return;
  }
  const std::string text(bytes->begin(), bytes->end());
  for (auto _ : state) {
    std::optional<Mesh> mesh = ObjReader::Read(text, "Sphere-Hi");
    benchmark::DoNotOptimize(mesh);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadLargestSphere)->Unit(benchmark::kMillisecond);

// Bodies in a row along x, each a frozen sphere like the system's; the ray runs along the row
// so that every collider is tested and the nearest is the last one looked at.
void BM_RayCast(benchmark::State& state) {
  ResourceStore store(std::filesystem::temp_directory_path());
  Runtime runtime(store);
  Scene& scene = runtime.GetScene();
  const int count = static_cast<int>(state.range(0));
  for (int i = count; i > 0; --i) {
    SceneObject& body = scene.CreateObject("Body" + std::to_string(i));
    body.GetTransform().SetPosition({static_cast<float>(i) * 3.0f, 0.0f, 0.0f});
    body.AddComponent<SphereCollider>();
    body.AddComponent<PhysicsBody>().FreezeAll();
  }
  const Ray ray{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  for (auto _ : state) {
    std::optional<RaycastHit> hit = Physics::RayCast(scene, ray);
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_RayCast)->Arg(100)->Arg(1100)->Arg(5100)->Unit(benchmark::kMicrosecond);

// A planet and, round the star, a field of rocks under one parent, as the explorer has them;
// the ray points at the planet and passes the field's ring, which is skipped as a whole.
void BM_RayCastPastField(benchmark::State& state) {
  ResourceStore store(std::filesystem::temp_directory_path());
  Runtime runtime(store);
  Scene& scene = runtime.GetScene();
  SceneObject& planet = scene.CreateObject("Planet");
  planet.GetTransform().SetPosition({0.0f, 0.0f, 150.0f});
  planet.AddComponent<SphereCollider>();
  SceneObject& field = scene.CreateObject("Field");
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    SceneObject& rock = scene.CreateObject("Rock" + std::to_string(i), &field);
    const float angle = static_cast<float>(i) * 2.399963f;
    rock.GetTransform().SetLocalPosition(
        {400.0f * std::cos(angle), 0.0f, 400.0f * std::sin(angle)});
    rock.AddComponent<SphereCollider>();
  }
  const Ray ray{{0.0f, 5.0f, 100.0f}, {0.0f, -0.1f, 1.0f}};
  for (auto _ : state) {
    std::optional<RaycastHit> hit = Physics::RayCast(scene, ray);
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_RayCastPastField)->Arg(3000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace solar
