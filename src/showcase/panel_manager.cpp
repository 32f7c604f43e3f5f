#include "showcase/panel_manager.h"

#include "platform/app/application.h"
#include "platform/core/scene.h"

namespace solar {

void PanelManager::StartGame() {
  Application::LoadScene(GetSceneObject().GetScene().GetRuntime(), kExplorerScene);
}

void PanelManager::BackToLogin() {
  Application::LoadScene(GetSceneObject().GetScene().GetRuntime(), kMenuScene);
}

void PanelManager::CloseTips() {
  if (UiPanelAnimator* tips = initiallyOpen.Get()) tips->GetSceneObject().SetActive(false);
}

}  // namespace solar
