#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_rect.h"

namespace solar {

// Places the explorer's controls for the screen's shape: on a wide screen the hover label at the
// top, the buttons in a column at the top right and one slider panel in each bottom corner, leaving
// the middle of the bottom edge to the loader's progress text; on a tall one the buttons side by
// side under the label and the slider panels stacked above the progress text. Lays them out again
// when the screen turns.
class ExplorerLayout final : public Behaviour {
 public:
  // Sizes in reference pixels; on a phone the controls are bigger to take a finger.
  struct Metrics {
    float margin;
    float fontSize;
    float labelFontSize;
    float labelHeight;
    float labelWidth;
    float buttonWidth;
    float buttonHeight;
    float panelHeight;
    float padding;
    float captionHeight;
    float trackHeight;
    float handleWidth;
  };
  static Metrics MetricsFor(bool phone);

  // Reference pixels kept free along the bottom edge of a tall screen, for the progress text.
  static constexpr float kProgressClearance = 72.0f;

  Metrics metrics = MetricsFor(false);
  Ref<UiRect> hoverLabel;
  // Back to the start menu, alone at the top left.
  Ref<UiRect> menuButton;
  Ref<UiRect> freeFlightButton;
  Ref<UiRect> viewSelectedButton;
  Ref<UiRect> speedPanel;
  Ref<UiRect> timePanel;

  void Update() override;
  // Lays the controls out for a tall (portrait) or a wide screen.
  void Apply(bool portrait);
  static bool ScreenIsPortrait();

 private:
  void PlaceButtonsInColumn();
  void PlaceButtonsInRow();
  void PlacePanelsInCorners();
  void PlacePanelsStacked();

  bool applied_ = false;
  bool portrait_ = false;
};

}  // namespace solar
