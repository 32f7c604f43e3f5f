#pragma once

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"
#include "support/test_world.h"

namespace solar::testing {

// A canvas that covers the 1280 x 720 test screen one reference pixel to a pixel, with the
// event system on it.
class UiFixture {
 public:
  UiFixture() : canvas(world.GetScene().CreateObject("Canvas")) {
    Canvas& c = canvas.AddComponent<Canvas>();
    c.referenceWidth = 1280.0f;
    c.referenceHeight = 720.0f;
    events = &canvas.AddComponent<UiEventSystem>();
  }

  // A rectangle with its bottom left corner at x, y, in pixels.
  UiRect& Place(SceneObject& object, float x, float y, float width, float height) {
    UiRect* rect = object.GetComponent<UiRect>();
    if (rect == nullptr) rect = &object.AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
    rect->anchoredPosition = {x, y};
    rect->sizeDelta = {width, height};
    return *rect;
  }

  SceneObject& Panel(const std::string& name, SceneObject& parent, float x, float y, float width,
                     float height, bool target = true) {
    SceneObject& object = world.GetScene().CreateObject(name, &parent);
    Place(object, x, y, width, height).raycastTarget = target;
    return object;
  }

  TestWorld world;
  SceneObject& canvas;
  UiEventSystem* events = nullptr;
};

}  // namespace solar::testing
