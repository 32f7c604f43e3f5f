// Cost of the input side of a frame: the interface hit test at growing numbers of elements,
// and a whole frame of input processing and ship flight with a scene ray cast over growing
// numbers of bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "input/input_handler.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_raycaster.h"
#include "platform/ui/ui_scroll_view.h"
#include "ship/ship_interface.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

// A grid of tiles in a scroll view, each tile with a caption, as the object browser shows.
void BM_UiHitTest(benchmark::State& state) {
  ResourceStore resources(std::filesystem::temp_directory_path().string());
  Runtime runtime(resources);
  Scene& scene = runtime.GetScene();
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  UiRaycaster& raycaster = canvas.AddComponent<UiRaycaster>();
  UiScrollView& list = UiScrollView::Create(scene, canvas, "List");
  list.GetSceneObject().GetComponent<UiRect>()->Stretch();
  list.layout = UiScrollView::Layout::Grid;
  for (int64_t i = 0; i < state.range(0); ++i) {
    SceneObject& tile = scene.CreateObject("Tile", &list.content->GetSceneObject());
    tile.AddComponent<UiRect>().raycastTarget = true;
    scene.CreateObject("Caption", &tile).AddComponent<UiRect>();
  }
  list.RebuildLayout();
  std::vector<UiRaycastResult> results;
  for (auto _ : state) {
    results.clear();
    raycaster.Raycast({300.0f, 400.0f}, results);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UiHitTest)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

// Bodies in a ring about the ship's target, the pointer dragging across the screen: every frame
// casts a ray, raises move and scroll, and the ship orbits.
void BM_InputAndFlightFrame(benchmark::State& state) {
  ResourceStore resources(std::filesystem::temp_directory_path().string());
  Runtime runtime(resources);
  Scene& scene = runtime.GetScene();
  SceneObject& root = scene.CreateObject("SolarSystem");
  root.AddComponent<SolarSystemHandler>();
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int64_t i = 0; i < state.range(0); ++i) {
    SceneObject& body = scene.CreateObject("Body" + std::to_string(i), &root);
    const float angle = static_cast<float>(i) * 0.37f;
    body.GetTransform().SetPosition({std::cos(angle) * 500.0f, 0.0f, std::sin(angle) * 500.0f});
    body.GetTransform().SetLocalScale({3, 3, 3});
    body.AddComponent<SphereCollider>();
    body.AddComponent<PhysicsBody>();
  }
  SceneObject& shipObject = scene.CreateObject("Ship", &root);
  InputHandler& input = shipObject.AddComponent<InputHandler>();
  ShipInterface& ship = shipObject.AddComponent<ShipInterface>();
  Camera& camera = scene.CreateObject("Camera", &shipObject).AddComponent<Camera>();
  input.InputCamera = &camera;
  input.GraphicRaycasterObject = &canvas;
  ship.SolarSystem = &root;
  ship.Target = ship.LookAtObject = &scene.CreateObject("Centre", &root);

  Input::Reset();
  Input::State().PressButton();
  float x = 0.0f;
  runtime.readInput = [&x] {
    Input::State().BeginFrame();
    x = x > 1200.0f ? 0.0f : x + 3.0f;
    Input::State().MovePointer({x, 360.0f});
  };
  for (auto _ : state) runtime.Frame(1.0f / 60.0f);
  Input::Reset();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InputAndFlightFrame)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

}  // namespace
}  // namespace solar
