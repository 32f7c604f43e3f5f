#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/ui/ui_pointer_handler.h"
#include "platform/ui/ui_rect.h"

namespace solar {

class Scene;
class SceneObject;

// A value between minValue and maxValue set by pressing or dragging along the slider's
// rectangle, left to right (or bottom to top). It keeps its fill and handle rectangles where
// the value is; every change of the value is told to the callbacks.
class UiSlider : public UiPointerHandler {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  // Reference pixels at each end of the rectangle where the pointer already sets the end value:
  // half a handle, so that a handle reaching past the track's ends can still be pressed there
  // and the ends (time stopped, say) are easy to hit.
  float endInset = 0.0f;
  // The fill stretches from the start to the value; the handle sits at the value.
  Ref<UiRect> fillRect;
  Ref<UiRect> handleRect;
  std::vector<std::function<void(float)>> onValueChanged;

  float Value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); tells the callbacks when it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range, 0 to 1.
  float NormalizedValue() const;
  void SetNormalizedValue(float fraction);

  uint32_t TakenEvents() const override { return kPress | kDrag; }
  void OnPointerDown(const UiPointerEvent& event) override { SetFromPointer(event.position); }
  void OnDrag(const UiPointerEvent& event) override { SetFromPointer(event.position); }

  // A slider object under parent: its UiRect takes the pointer; children "Fill" and "Handle".
  static UiSlider& Create(Scene& scene, SceneObject& parent, std::string name);

 private:
  float Constrain(float value) const;
  void SetFromPointer(Vec2 position);
  void PlaceParts();

  float value_ = 0.0f;
};

}  // namespace solar
