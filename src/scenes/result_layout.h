#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"
#include "platform/ui/ui_rect.h"

namespace solar {

// Places the showcase's controls for the screen's shape, and frames the planets for it. Wide:
// the back button top left, pause and play top right, the hint between them, the info panel
// down the right side and the joystick in the bottom left corner. Tall (a phone held upright):
// the same buttons along the top, the hint under them, the panel as a sheet over the bottom
// part of the screen with the picture beside the title. Lays them out again when the screen
// turns; shows the hint only while no panel is open.
class ResultLayout final : public Behaviour {
 public:
  // Reference pixels; a phone's controls are bigger to take a finger.
  struct Metrics {
    float margin;
    float padding;
    float fontSize;
    float buttonWidth;
    float buttonHeight;
    float joystickSize;
    float knobSize;
    float panelWidth;
    float pictureSize;
    float titleSize;
    float textSize;
    float linkSize;
  };
  static Metrics MetricsFor(bool phone);

  Metrics metrics = MetricsFor(false);
  // Screen pixels (at a density of 1) that a touch target takes at least, however small the
  // screen makes the canvas; 0 for none.
  float leastTouchPixels = 0.0f;
  Ref<UiRect> backButton;
  Ref<UiRect> playButton;
  Ref<UiRect> pauseButton;
  Ref<UiRect> hint;
  Ref<UiRect> joystick;
  Ref<UiRect> panel;
  Ref<UiRect> picture;
  Ref<UiRect> title;
  Ref<UiRect> description;
  Ref<UiRect> link;
  Ref<UiRect> closeButton;
  // The camera's parent, placed so that the orbits fill the view; the camera itself is the
  // joystick's to turn.
  Ref<Transform> cameraRig;
  float cameraFieldOfView = 40.0f;
  // World units of the system to keep in view.
  float systemRadius = 25.0f;

  void Update() override;
  void Apply(bool portrait);
  static bool ScreenIsPortrait();

 private:
  // The metrics with touch targets grown to leastTouchPixels at the canvas's scale now.
  Metrics Reachable() const;
  void PlaceButtons(bool portrait);
  void PlacePanelAtSide();
  void PlacePanelAsSheet();
  void FrameSystem(bool portrait);
  // While the panel is open the view slides (up on a tall screen, left on a wide one), so that
  // the planets stay in the part of the screen the panel leaves free.
  void FollowPanel(bool open);

  bool applied_ = false;
  bool portrait_ = false;
  int width_ = 0;
  int height_ = 0;
  // Where FrameSystem put the rig, and how far (world units, along the rig's right and up) it
  // has slid for the panel.
  Vec3 rigHome_;
  Vec2 slide_;
  float framedDistance_ = 0.0f;
  // What Apply placed by.
  Metrics placed_ = metrics;
};

}  // namespace solar
