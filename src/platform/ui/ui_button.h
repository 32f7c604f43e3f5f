#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ui_pointer_handler.h"

namespace solar {

class Scene;
class SceneObject;

// A control that runs its callbacks, in the order they were added, when it is clicked. A
// callback may take one argument fixed when it is added (the body a tile stands for).
class UiButton : public UiPointerHandler {
 public:
  std::vector<std::function<void()>> onClick;

  void AddListener(std::function<void()> callback) { onClick.push_back(std::move(callback)); }
  template <class Arg>
  void AddListener(std::function<void(const Arg&)> callback, Arg argument) {
    onClick.push_back(
        [callback = std::move(callback), argument = std::move(argument)] { callback(argument); });
  }

  // Runs the callbacks, as a click does; nothing when the button is not interactable.
  void Click();

  uint32_t TakenEvents() const override { return kPress | kClick; }
  void OnPointerClick(const UiPointerEvent&) override { Click(); }

  // A button object under parent: a UiRect that takes the pointer, and this control.
  static UiButton& Create(Scene& scene, SceneObject& parent, std::string name);
};

}  // namespace solar
