#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_pointer_handler.h"

namespace solar {

class Scene;
class SceneObject;

// A control that runs its callbacks, in the order they were added, when it is clicked. A
// callback may take one argument fixed when it is added (the body a tile stands for). Its
// picture, when it has one, is tinted to show whether the pointer is over it or pressing it.
class UiButton : public UiPointerHandler {
 public:
  enum class Look { Normal, Highlighted, Pressed, Disabled };

  std::vector<std::function<void()>> onClick;
  // Tinted by the colour of the look; none leaves colours as the scene set them.
  Ref<UiImage> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor{0.85f, 0.85f, 0.85f, 1.0f};
  Color pressedColor{0.6f, 0.6f, 0.6f, 1.0f};
  Color disabledColor{0.5f, 0.5f, 0.5f, 0.5f};

  void AddListener(std::function<void()> callback) { onClick.push_back(std::move(callback)); }
  template <class Arg>
  void AddListener(std::function<void(const Arg&)> callback, Arg argument) {
    onClick.push_back(
        [callback = std::move(callback), argument = std::move(argument)] { callback(argument); });
  }

  // Runs the callbacks, as a click does; nothing when the button is not interactable.
  void Click();

  // Pressed only while the pointer that pressed it is still over it.
  Look CurrentLook() const;

  void Update() override { ApplyLook(); }

  uint32_t TakenEvents() const override { return kPress | kClick; }
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnPointerDown(const UiPointerEvent&) override;
  void OnPointerUp(const UiPointerEvent&) override;
  void OnPointerClick(const UiPointerEvent&) override { Click(); }

  // A button object under parent: a UiRect that takes the pointer, and this control.
  static UiButton& Create(Scene& scene, SceneObject& parent, std::string name);

 private:
  void ApplyLook();

  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace solar
