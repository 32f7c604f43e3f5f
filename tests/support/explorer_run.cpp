#include "support/explorer_run.h"

#include <cmath>
#include <sstream>

#include "bodies/planet_handler.h"
#include "foundation/object_handler.h"
#include "input/input_handler.h"
#include "platform/app/platform_kind.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/ui/ui_slider.h"
#include "scenes/main_scene.h"
#include "ship/ship_interface.h"
#include "system/solar_system_handler.h"

namespace solar::testing {
namespace {

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

ExplorerRun::ExplorerRun(const std::filesystem::path& resources,
                         const std::filesystem::path& description, bool draw)
    : resources_(resources) {
  ObjectHandler::ResetSharedSettings();
  PlatformKind::SetPhone(false);
  Random::Seed(20261222);
  resources_.OverrideText("SolarSystemData", description);
  runtime_ = std::make_unique<Runtime>(resources_);
  Screen::Set(1280, 720);
  Input::Reset();
  ScriptedInputSource::Install(ScriptedInputSource(), *runtime_);
  if (draw) runtime_->render = [this] { backend_.RenderFrame(runtime_->GetScene()); };
  MainScene::Build(runtime_->GetScene());
  for (SceneObject* root : runtime_->GetScene().Roots()) {
    if (auto* system = root->GetComponentInChildren<SolarSystemHandler>()) system_ = system;
  }
  runtime_->GetScene().ForEachObject([this](SceneObject& object) {
    if (!ship_) ship_ = object.GetComponent<ShipInterface>();
  });
}

ExplorerRun::~ExplorerRun() {
  runtime_.reset();
  ObjectHandler::ResetSharedSettings();
  Input::Reset();
}

void ExplorerRun::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) runtime_->Frame(dt);
}

void ExplorerRun::SetInterfaceShown(bool shown) {
  for (SceneObject* root : runtime_->GetScene().Roots()) {
    if (root->Name() == "Canvas" || root->Name() == "Guides") root->SetActive(shown);
  }
  if (ShipInterface* ship = Ship()) {
    if (auto* input = ship->GetSceneObject().GetComponent<InputHandler>()) input->enabled = shown;
  }
}

ShipInterface* ExplorerRun::Ship() const {
  return ship_.Get();
}

void ExplorerRun::TopTimeFactor() {
  ShipInterface* ship = Ship();
  SceneObject* sliderObject = ship != nullptr ? ship->AnimationSpeedSlider.Get() : nullptr;
  UiSlider* slider = sliderObject != nullptr ? sliderObject->GetComponent<UiSlider>() : nullptr;
  if (slider != nullptr) slider->SetValue(slider->maxValue);
}

std::string ExplorerRun::FirstNonFinite() const {
  std::string found;
  runtime_->GetScene().ForEachObject([&found](SceneObject& object) {
    if (!found.empty()) return;
    const Transform& t = object.GetTransform();
    if (!Finite(t.Position()))
      found = object.Name() + " position";
    else if (!Finite(t.Rotation()))
      found = object.Name() + " rotation";
    else if (!Finite(t.WorldScale()))
      found = object.Name() + " size";
  });
  return found;
}

std::string ExplorerRun::FirstOffItsOrbit(double tolerance) const {
  std::string found;
  runtime_->GetScene().ForEachObject([&](SceneObject& object) {
    PlanetHandler* body = object.GetComponent<PlanetHandler>();
    if (!found.empty() || body == nullptr || !body->Parent || body->Category == "AsteroidField")
      return;
    // Bodies that orbit the root sit at their distance from the root's centre too.
    const Vec3d centre = body->Parent->GetTransform().PrecisePosition();
    const double distance = (object.GetTransform().PrecisePosition() - centre).Length();
    double radius = std::abs(body->CurrentDistant()) *
                    (body->Direction.Normalized() == Vec3::Zero() ? 0.0 : 1.0);
    // A body the sky model moves stands at the model's distance at the system's date.
    const SolarSystemHandler* root = body->GetSolarSystemHandler();
    if (body->SkyOrbitTheory() != nullptr && root != nullptr &&
        root->SystemMode == SolarSystemHandler::SystemModes::Realistic) {
      radius = body->SkyOffsetKm().Length() / PlanetHandler::kKilometresPerUnit *
               body->DistantMultiplier();
    }
    const double allowed = tolerance * std::max(radius, 1.0);
    if (std::abs(distance - radius) > allowed) {
      std::ostringstream text;
      text.precision(10);
      text << object.Name() << " distance " << distance << ", orbit " << radius;
      found = text.str();
    }
  });
  return found;
}

}  // namespace solar::testing
