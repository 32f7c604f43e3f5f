#include "scenes/main_scene.h"

#include "platform/core/scene.h"
#include "platform/ui/ui_text.h"
#include "scenes/explorer_ship.h"
#include "system/solar_system_handler.h"

namespace solar {

void MainScene::Build(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  SceneObject& progress = scene.CreateObject("ProgressText", &canvas);
  UiText& progressText = progress.AddComponent<UiText>();
  progressText.fontSize = 28.0f;

  SceneObject& root = scene.CreateObject("SolarSystem");
  auto& system = root.AddComponent<SolarSystemHandler>();
  system.AutoGenerateByFile = true;
  system.AnimationEnabled = true;
  system.TextObject = &progressText;
  ExplorerShip::Build(scene, root);
}

}  // namespace solar
