#pragma once

#include "platform/ui/controls/ui_panel_controller.h"

namespace solar {

// The menu's panels (initiallyOpen is the tips panel) and its way to the explorer and back.
class PanelManager : public UiPanelController {
 public:
  static constexpr const char* kExplorerScene = "Solar/Scenes/Main";
  static constexpr const char* kMenuScene = "Solar/Scenes/Login";

  void StartGame();
  void BackToLogin();
  // Hides the tips panel at once, without its closing animation.
  void CloseTips();
};

}  // namespace solar
