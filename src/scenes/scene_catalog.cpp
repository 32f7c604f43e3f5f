/*
 * Pairs each scene's path with the function that builds it; a scene added to the program needs its
 * own line here.
 */
#include "scenes/scene_catalog.h"

#include "platform/app/scene_registry.h"
#include "scenes/login_scene.h"
#include "scenes/main_scene.h"
#include "scenes/result_scene.h"

namespace solar {

void SceneCatalog::RegisterAll() {
  SceneRegistry::Register(LoginScene::kPath, LoginScene::Build);
  SceneRegistry::Register(MainScene::kPath, MainScene::Build);
  SceneRegistry::Register(ResultScene::kPath, ResultScene::Build);
}

}  // namespace solar
