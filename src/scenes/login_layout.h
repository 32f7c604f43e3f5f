#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/quat.h"
#include "platform/ui/controls/ui_carousel.h"
#include "platform/ui/controls/ui_panel_animator.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scenes/world_label.h"

namespace solar {

class Camera;

// Places the start menu and the planet game for the screen's shape. The drawing of the orbits
// (the Sun at the origin, the orbits round it in the x-z plane, out along +x) is framed by the
// camera between the interface's bands: across a wide screen with the Sun at the left, down a
// tall one with the Sun at the top. The carousel runs along the bottom; the info panel sits
// above the drawing on a wide screen and over the carousel (which waits during a drag) on a
// tall one. Lays everything out again when the screen turns or changes size, and shows the
// corner "Menu" button whenever the menu is away.
class LoginLayout : public Behaviour {
 public:
  // The drawing's extent: from the Sun's far side out past the last orbit (along +x), and
  // half its width across (along z), world units.
  float drawingNear = -1.2f;
  float drawingFar = 10.2f;
  float drawingHalfWidth = 1.5f;

  Ref<Camera> camera;
  // Behind the camera, lighting the globes from the viewer's upper left.
  Ref<SceneObject> fillLight;
  // Holds one stand per slot, each placing its slot on the drawing.
  Ref<SceneObject> slots;
  struct Marker {
    Ref<SceneObject> globe;
    Ref<WorldLabel> label;
    // The globe's tilt as the viewer sees it, and its diameter, world units.
    Quat tilt;
    float diameter = 0.0f;
  };
  std::vector<Marker> markers;

  Ref<UiRect> infoPanel;
  Ref<UiText> infoTitle;
  Ref<UiText> infoText;
  Ref<UiRect> carouselBand;
  Ref<UiCarousel> carousel;
  Ref<UiRect> button3d;
  Ref<UiPanelAnimator> menu;
  Ref<UiPanelAnimator> tips;
  Ref<UiRect> menuButton;
  // "3 of 8 planets placed", top right, while the game is under way.
  Ref<UiText> progress;
  // A word after each let-go, above the carousel, for a few seconds.
  Ref<UiText> hint;
  float hintSeconds = 3.0f;

  void Update() override;
  void Apply(bool portrait);

 private:
  void FrameDrawing(bool portrait, float top, float bottom);
  void FollowGame();
  void Say(const std::string& text);
  void PlaceInterface(bool portrait);

  bool applied_ = false;
  // What the game looked like last frame, to tell a placement from a spring-back.
  int lastKeep_ = 1;
  int lastPlaced_ = 0;
  std::string held_;
  float hintLeft_ = 0.0f;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace solar
