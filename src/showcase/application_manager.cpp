#include "showcase/application_manager.h"

#include "platform/app/application.h"
#include "platform/app/preferences.h"
#include "platform/core/scene.h"

namespace solar {

void ApplicationManager::Start() {
  Preferences::SetInt("planet_keep", 1);
  Preferences::SetString("planet_name", "");
  Preferences::SetInt("planet_num", 0);
  Preferences::SetInt("pause_button", 1);
}

void ApplicationManager::Go3D() {
  Application::LoadScene(GetSceneObject().GetScene().GetRuntime(), kResultScene);
}

void ApplicationManager::Quit() {
  Application::Quit(GetSceneObject().GetScene().GetRuntime());
}

}  // namespace solar
