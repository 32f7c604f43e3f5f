#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace solar {

// Stands the carousel's 3D planets in their items: each holder is placed, every frame, where
// the main camera sees its item's centre, at a fixed distance in front of the camera and sized
// to the item; holders of items scrolled out of the carousel's window shrink away at its edges.
// An item whose planet is gone (placed in the game) leaves the carousel, so the rest close up.
class CarouselGlobes : public Behaviour {
 public:
  struct Entry {
    Ref<UiRect> item;
    // Carries the planet at its local (0, 0, -2.25), turned like the camera.
    Ref<SceneObject> holder;
    Ref<SceneObject> planet;
    // The planet's name under it, faded with it at the window's sides.
    Ref<UiText> name;
    // A planet wider than its globe (Saturn with its rings) is drawn smaller to fit its item.
    float sizeFactor = 1.0f;
  };

  std::vector<Entry> entries;
  // The carousel's window.
  Ref<UiRect> viewport;
  // Distance of the planets in front of the camera, world units.
  float depth = 6.0f;
  // A planet let go (local scale 3.5) spans this share of its item's width.
  float fill = 0.62f;
  // Where in the item the planet's centre stands, as a fraction of its height from the bottom
  // (room below for the planet's name).
  float centreHeight = 0.58f;

  void LateUpdate() override;

 private:
  void Place(const Entry& entry, const class Camera& camera, const ScreenRect& window);
};

}  // namespace solar
