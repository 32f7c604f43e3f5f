#include "platform/ui/controls/ui_panel_animator.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/ui/ui_rect.h"

namespace solar {

void UiPanelAnimator::Finish() {
  progress_ = open ? 1.0f : 0.0f;
  Apply();
}

void UiPanelAnimator::Update() {
  const float step = durationSeconds > 0.0f ? Time::DeltaTime() / durationSeconds : 1.0f;
  progress_ = std::clamp(progress_ + (open ? step : -step), 0.0f, 1.0f);
  Apply();
}

void UiPanelAnimator::Apply() {
  UiRect* rect = GetSceneObject().GetComponent<UiRect>();
  if (rect == nullptr) return;
  // Ease out: quick at first, settling gently into place.
  const float left = 1.0f - progress_;
  const float eased = 1.0f - left * left * left;
  rect->anchoredPosition = restPosition + closedShift * (1.0f - eased);
}

}  // namespace solar
