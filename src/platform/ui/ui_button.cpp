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

UiButton& UiButton::Create(Scene& scene, SceneObject& parent, std::string name) {
  SceneObject& object = scene.CreateObject(std::move(name), &parent);
  object.AddComponent<UiRect>().raycastTarget = true;
  return object.AddComponent<UiButton>();
}

}  // namespace solar
