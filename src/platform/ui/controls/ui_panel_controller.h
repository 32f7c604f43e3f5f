#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/controls/ui_panel_animator.h"

namespace solar {

// Opens one animated panel at a time: opening a panel switches it on, brings it in front of
// its siblings and sets its open flag, closing the one open before; a closed panel is switched
// off once its closing animation has ended.
class UiPanelController : public Behaviour {
 public:
  // Opened when the controller starts.
  Ref<UiPanelAnimator> initiallyOpen;

  void Start() override;
  void Update() override;

  void OpenPanel(UiPanelAnimator& panel);
  // Closes the panel that is open, if any.
  void CloseCurrent();
  // Closes this panel, open or not, with its animation.
  void ClosePanel(UiPanelAnimator& panel);
  UiPanelAnimator* Current() const { return current_.Get(); }

 private:
  Ref<UiPanelAnimator> current_;
  std::vector<Ref<UiPanelAnimator>> closing_;
};

}  // namespace solar
