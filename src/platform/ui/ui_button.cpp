#include "platform/ui/ui_button.h"

#include "platform/core/scene.h"
#include "platform/ui/ui_rect.h"

namespace solar {

void UiButton::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // A callback may add callbacks; they run from the next click on.
  const auto callbacks = onClick;
  for (const auto& callback : callbacks) callback();
}

UiButton::Look UiButton::CurrentLook() const {
  if (!interactable) return Look::Disabled;
  if (pressed_ && hovered_) return Look::Pressed;
  return hovered_ ? Look::Highlighted : Look::Normal;
}

void UiButton::OnPointerEnter() {
  hovered_ = true;
  ApplyLook();
}

void UiButton::OnPointerExit() {
  hovered_ = false;
  ApplyLook();
}

void UiButton::OnPointerDown(const UiPointerEvent&) {
  pressed_ = true;
  ApplyLook();
}

void UiButton::OnPointerUp(const UiPointerEvent&) {
  pressed_ = false;
  ApplyLook();
}

void UiButton::ApplyLook() {
  UiImage* image = targetGraphic.Get();
  if (image == nullptr) return;
  switch (CurrentLook()) {
    case Look::Normal:
      image->color = normalColor;
      break;
    case Look::Highlighted:
      image->color = highlightedColor;
      break;
    case Look::Pressed:
      image->color = pressedColor;
      break;
    case Look::Disabled:
      image->color = disabledColor;
      break;
  }
}

UiButton& UiButton::Create(Scene& scene, SceneObject& parent, std::string name) {
  SceneObject& object = scene.CreateObject(std::move(name), &parent);
  object.AddComponent<UiRect>().raycastTarget = true;
  return object.AddComponent<UiButton>();
}

}  // namespace solar
