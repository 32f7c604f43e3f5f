#include "platform/ui/controls/ui_panel_controller.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace solar {

void UiPanelController::Start() {
  if (UiPanelAnimator* panel = initiallyOpen.Get()) OpenPanel(*panel);
}

void UiPanelController::Update() {
  std::erase_if(closing_, [](const Ref<UiPanelAnimator>& ref) {
    UiPanelAnimator* panel = ref.Get();
    if (panel == nullptr || panel->open) return true;
    if (!panel->FinishedClosing() && panel->GetSceneObject().ActiveInHierarchy()) return false;
    panel->GetSceneObject().SetActive(false);
    return true;
  });
}

void UiPanelController::OpenPanel(UiPanelAnimator& panel) {
  if (current_.Get() == &panel && panel.GetSceneObject().ActiveSelf()) return;
  CloseCurrent();
  SceneObject& object = panel.GetSceneObject();
  // A panel switched off from outside comes back with its animation.
  if (!object.ActiveSelf()) panel.ResetToClosed();
  object.SetActive(true);
  // Last among its siblings is drawn on top and takes the pointer first.
  object.GetTransform().SetAsLastSibling();
  panel.open = true;
  std::erase_if(closing_,
                [&panel](const Ref<UiPanelAnimator>& ref) { return ref.Get() == &panel; });
  current_ = &panel;
}

void UiPanelController::CloseCurrent() {
  if (UiPanelAnimator* panel = current_.Get()) ClosePanel(*panel);
}

void UiPanelController::ClosePanel(UiPanelAnimator& panel) {
  if (current_.Get() == &panel) current_ = nullptr;
  panel.open = false;
  if (std::none_of(closing_.begin(), closing_.end(),
                   [&panel](const Ref<UiPanelAnimator>& ref) { return ref.Get() == &panel; })) {
    closing_.push_back(&panel);
  }
}

}  // namespace solar
