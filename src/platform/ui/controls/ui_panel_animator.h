#pragma once

#include "platform/core/behaviour.h"
#include "platform/math/vec2.h"

namespace solar {

// Slides its panel in when its open flag is set and out again when it is cleared, easing at
// the end of the way. A UiPanelController sets the flag and switches the panel off once it is
// out. Positions are reference pixels of the panel's UiRect.
class UiPanelAnimator : public Behaviour {
 public:
  bool open = false;
  float durationSeconds = 0.3f;
  // Where the panel stands when it is open (the layout sets this, not the rectangle itself).
  Vec2 restPosition;
  // How far from its rest the panel is when closed.
  Vec2 closedShift{0.0f, -90.0f};

  // 0 closed, 1 open.
  float Progress() const { return progress_; }
  bool FinishedClosing() const { return !open && progress_ <= 0.0f; }
  // Jumps to the end of the current animation.
  void Finish();
  // Puts the panel out of sight, so that opening it plays the whole animation.
  void ResetToClosed() {
    progress_ = 0.0f;
    Apply();
  }
  void Update() override;

 private:
  void Apply();

  float progress_ = 0.0f;
};

}  // namespace solar
