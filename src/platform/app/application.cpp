/*
 * Hands scene changes and quitting to the Runtime as requests, so a behaviour can ask in mid-frame
 * without losing its own scene at once. The path is looked up first, and only a registered builder
 * is passed on.
 */
#include "platform/app/application.h"

#include <string>

#include "platform/app/scene_registry.h"
#include "platform/core/runtime.h"

namespace solar {

bool Application::LoadScene(Runtime& runtime, std::string_view path) {
  const SceneRegistry::Builder* build = SceneRegistry::Find(path);
  if (build == nullptr) {
    runtime.GetDiagnostics().Report(
        "scene-missing", "there is no scene " + std::string(path) + "; staying in this one");
    return false;
  }
  runtime.RequestSceneLoad(*build);
  return true;
}

void Application::Quit(Runtime& runtime) {
  runtime.RequestQuit();
}

bool Application::CanQuit() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

}  // namespace solar
