#include "platform/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace solar {

float UiSlider::Constrain(float value) const {
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  if (std::isnan(value)) value = low;
  value = std::clamp(value, low, high);
  return wholeNumbers ? std::round(value) : value;
}

void UiSlider::SetValue(float value) {
  const float constrained = Constrain(value);
  if (constrained == value_) return;
  SetValueWithoutNotify(constrained);
  const auto callbacks = onValueChanged;
  for (const auto& callback : callbacks) callback(value_);
}

void UiSlider::SetValueWithoutNotify(float value) {
  value_ = Constrain(value);
  PlaceParts();
}

float UiSlider::NormalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void UiSlider::SetNormalizedValue(float fraction) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void UiSlider::SetFromPointer(Vec2 position) {
  const UiRect* own = GetSceneObject().GetComponent<UiRect>();
  if (own == nullptr) return;
  const ScreenRect rect = own->ScreenRectangle();
  const Canvas* canvas = own->GetCanvas();
  const float inset = endInset * (canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
  const bool across = direction == Direction::LeftToRight;
  const float length = (across ? rect.width : rect.height) - 2.0f * inset;
  if (length <= 0.0f) return;
  const float offset = (across ? position.x - rect.x : position.y - rect.y) - inset;
  SetNormalizedValue(offset / length);
}

void UiSlider::PlaceParts() {
  const float t = NormalizedValue();
  const int axis = direction == Direction::LeftToRight ? 0 : 1;
  auto along = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
  if (UiRect* fill = fillRect.Get()) {
    along(fill->anchorMin, 0.0f);
    along(fill->anchorMax, t);
  }
  if (UiRect* handle = handleRect.Get()) {
    along(handle->anchorMin, t);
    along(handle->anchorMax, t);
  }
}

UiSlider& UiSlider::Create(Scene& scene, SceneObject& parent, std::string name) {
  SceneObject& object = scene.CreateObject(std::move(name), &parent);
  object.AddComponent<UiRect>().raycastTarget = true;
  UiSlider& slider = object.AddComponent<UiSlider>();

  UiRect& fill = scene.CreateObject("Fill", &object).AddComponent<UiRect>();
  fill.anchorMin = {0.0f, 0.25f};
  fill.anchorMax = {0.0f, 0.75f};
  fill.sizeDelta = {0.0f, 0.0f};
  slider.fillRect = &fill;

  UiRect& handle = scene.CreateObject("Handle", &object).AddComponent<UiRect>();
  handle.anchorMin = {0.0f, 0.0f};
  handle.anchorMax = {0.0f, 1.0f};
  handle.sizeDelta = {20.0f, 0.0f};
  slider.handleRect = &handle;
  slider.PlaceParts();
  return slider;
}

}  // namespace solar
