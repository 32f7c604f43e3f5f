// Cost of one frame of the running system: 100 bodies spinning and orbiting, plus an asteroid
// field of growing size whose asteroids tumble; and the heap memory each asteroid holds.
//
// Heap bytes are counted by this program's own global operator new and delete (the usable
// size of every block malloc hands out), so the figure includes every allocation an asteroid
// makes: its scene object, components, references, material copy and bookkeeping.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bodies/planet_handler.h"
#include "foundation/object_handler.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/resources/resource_store.h"
#include "scratch_store.h"
#include "system/solar_system_handler.h"

namespace {

std::atomic<int64_t> heldBytes{0};

}  // namespace

// These are the program's own allocation functions, so malloc and free do pair up; GCC cannot
// see that once it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  heldBytes += static_cast<int64_t>(malloc_usable_size(block));
  return block;
}
void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  heldBytes -= static_cast<int64_t>(malloc_usable_size(block));
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}
#pragma GCC diagnostic pop

namespace solar {
namespace {

constexpr int kBodies = 100;
constexpr float kFrameTime = 1.0f / 60.0f;

// A small store like the real one: eight asteroid meshes, three textures with normal maps,
// one material.
class AsteroidStore : public ScratchStore {
 public:
  AsteroidStore() : ScratchStore("update-bench") {
    for (int i = 1; i <= 8; ++i) AddMesh("Asteroid" + std::to_string(i) + "-Hi");
    for (int i = 1; i <= 3; ++i) {
      for (const char* map : {"", "-Normal"}) {
        AddTexture("Asteroid" + std::to_string(i) + map + "-Hi");
      }
    }
    AddMaterial("Asteroid-Hi");
  }
};

// The system's root, animating at a day a second.
SolarSystemHandler& AddRunningRoot(Runtime& runtime) {
  SceneObject& rootObject = runtime.GetScene().CreateObject("SolarSystem");
  auto& root = rootObject.AddComponent<SolarSystemHandler>();
  root.AnimationEnabled = true;
  root.TimeCustomMultiplier = 86400.0f;
  return root;
}

// A star, planets round it and moons round the planets, all spinning on tilted axes.
void AddBodies(Runtime& runtime, SolarSystemHandler& root, int count = kBodies) {
  PlanetHandler* planet = nullptr;
  for (int i = 0; i < count; ++i) {
    SceneObject& object =
        runtime.GetScene().CreateObject("Body" + std::to_string(i), &root.GetSceneObject());
    auto& body = object.AddComponent<PlanetHandler>();
    body.Name = object.Name();
    body.Category = i == 0 ? "Star" : (i % 5 == 1 ? "Planet" : "Moon");
    body.Radius = 1.0f + static_cast<float>(i % 7);
    body.AxialTilt = Vec3(0.0f, 0.0f, 3.0f + static_cast<float>(i % 30));
    body.Rotation = 0.5f + static_cast<float>(i % 11);
    if (i > 0) {
      body.ParentName = body.Category == "Planet" ? "Body0" : planet->Name;
      body.Distant = 100.0f + 37.0f * static_cast<float>(i);
      body.Period = 20.0f + static_cast<float>(i);
    }
    body.ResetPlanet();
    // Registered at once, as the loader does, so that the next body finds its parent by name
    // instead of by a walk of every body made so far.
    root.AddTargetObject(object);
    if (body.Category == "Planet") planet = &body;
  }
}

PlanetHandler& AddField(Runtime& runtime, SolarSystemHandler& root) {
  SceneObject& object = runtime.GetScene().CreateObject("Belt", &root.GetSceneObject());
  auto& field = object.AddComponent<PlanetHandler>();
  field.Name = "Belt";
  field.Category = "AsteroidField";
  field.ParentName = "Body0";
  field.Radius = 50.0f;
  field.Distant = 2000.0f;
  field.AxialTilt = Vec3(0.0f, 0.0f, 360.0f);
  field.Rotation = 1589.0f;
  field.MeshName = "Asteroid#";
  field.TextureName = "Asteroid#";
  field.MaterialName = "Asteroid";
  field.AsteroidaMeshRnd = 9;
  field.AsteroidaTextureRnd = 4;
  field.AsteroidaNormalRnd = 4;
  field.AsteroidaSizeMin = 1.0f;
  field.AsteroidaSizeMax = 3.0f;
  return field;
}

void FrameUpdate(benchmark::State& state) {
  const auto asteroids = static_cast<int32_t>(state.range(0));
  ObjectHandler::ResetSharedSettings();
  Random::Seed(5);
  const AsteroidStore store;
  ResourceStore resources(store.Root());
  Runtime runtime(resources);
  SolarSystemHandler& root = AddRunningRoot(runtime);
  AddBodies(runtime, root);
  root.RefreshTargetObjects();
  PlanetHandler& field = AddField(runtime, root);
  // Warm the catalogues, so that only the asteroids themselves are counted.
  ObjectHandler::GetMeshByName("Asteroid1", ObjectHandler::ResulutionTypes::HI);
  ObjectHandler::GetTextureByName("Asteroid1", ObjectHandler::ResulutionTypes::HI);
  ObjectHandler::GetMaterialByName("Asteroid", ObjectHandler::ResulutionTypes::HI);
  field.AsteroidaCount = 1;
  field.ResetPlanet();  // the field's one-off shared entries, outside the count

  field.AsteroidaCount = asteroids;
  const int64_t before = heldBytes.load();
  field.ResetPlanet();
  runtime.Frame(kFrameTime);  // every behaviour starts
  runtime.Frame(kFrameTime);  // the replaced asteroid's memory is released
  // A large field is dressed a batch a frame; its memory counts once every rock is dressed.
  while (field.AsteroidsBeingDressed()) runtime.Frame(kFrameTime);
  const int64_t held = heldBytes.load() - before;

  for (auto _ : state) runtime.Frame(kFrameTime);

  state.counters["asteroids"] = asteroids;
  if (asteroids > 0) {
    state.counters["bytes_per_asteroid"] =
        static_cast<double>(held) / static_cast<double>(asteroids);
  }
  ObjectHandler::ResetSharedSettings();
}
BENCHMARK(FrameUpdate)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);

// One frame of many bodies and no asteroids: the cost of the body update itself.
void BodiesUpdate(benchmark::State& state) {
  const auto bodies = static_cast<int>(state.range(0));
  ObjectHandler::ResetSharedSettings();
  Random::Seed(5);
  const AsteroidStore store;
  ResourceStore resources(store.Root());
  Runtime runtime(resources);
  SolarSystemHandler& root = AddRunningRoot(runtime);
  AddBodies(runtime, root, bodies);
  root.RefreshTargetObjects();
  runtime.Frame(kFrameTime);  // every behaviour starts
  for (auto _ : state) runtime.Frame(kFrameTime);
  state.SetItemsProcessed(state.iterations() * bodies);
  ObjectHandler::ResetSharedSettings();
}
BENCHMARK(BodiesUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace solar

BENCHMARK_MAIN();
