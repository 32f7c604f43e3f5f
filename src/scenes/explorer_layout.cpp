#include "scenes/explorer_layout.h"

#include "platform/core/screen.h"

namespace solar {
namespace {

// Each slider panel spans this fraction of a wide screen's width from its side; the middle
// fifth stays free for the progress text.
constexpr float kPanelSide = 0.02f;
constexpr float kPanelInner = 0.38f;

}  // namespace

ExplorerLayout::Metrics ExplorerLayout::MetricsFor(bool phone) {
  if (phone)
    return {20.0f, 34.0f, 38.0f, 64.0f, 640.0f, 300.0f, 76.0f, 124.0f, 14.0f, 44.0f, 10.0f, 30.0f};
  return {16.0f, 22.0f, 26.0f, 44.0f, 560.0f, 210.0f, 44.0f, 78.0f, 10.0f, 28.0f, 6.0f, 16.0f};
}

bool ExplorerLayout::ScreenIsPortrait() {
  return Screen::Height() > Screen::Width();
}

void ExplorerLayout::Update() {
  const bool portrait = ScreenIsPortrait();
  if (!applied_ || portrait != portrait_) Apply(portrait);
}

void ExplorerLayout::Apply(bool portrait) {
  applied_ = true;
  portrait_ = portrait;
  const Metrics& m = metrics;
  if (UiRect* label = hoverLabel.Get()) {
    label->anchorMin = {portrait ? 0.0f : 0.5f, 1.0f};
    label->anchorMax = {portrait ? 1.0f : 0.5f, 1.0f};
    label->pivot = {0.5f, 1.0f};
    label->sizeDelta = {portrait ? -2.0f * m.margin : m.labelWidth, m.labelHeight};
    label->anchoredPosition = {0.0f, -m.margin};
  }
  if (UiRect* menu = menuButton.Get()) {
    const float width = 0.5f * m.buttonWidth;
    menu->Anchor({0.0f, 1.0f});
    menu->sizeDelta = {width, m.labelHeight};
    menu->anchoredPosition = {m.margin, -m.margin};
    // A full-width label starts after it.
    if (portrait && hoverLabel) {
      hoverLabel->sizeDelta.x -= width + m.margin;
      hoverLabel->anchoredPosition.x = 0.5f * (width + m.margin);
    }
  }
  if (portrait) {
    PlaceButtonsInRow();
    PlacePanelsStacked();
  } else {
    PlaceButtonsInColumn();
    PlacePanelsInCorners();
  }
}

// Top right, one under the other, below the line of the hover label.
void ExplorerLayout::PlaceButtonsInColumn() {
  const Metrics& m = metrics;
  const float top = -2.0f * m.margin - m.labelHeight;
  UiRect* buttons[] = {freeFlightButton.Get(), viewSelectedButton.Get()};
  for (int row = 0; row < 2; ++row) {
    UiRect* rect = buttons[row];
    if (rect == nullptr) continue;
    rect->Anchor({1.0f, 1.0f});
    rect->sizeDelta = {m.buttonWidth, m.buttonHeight};
    rect->anchoredPosition = {-m.margin,
                              top - static_cast<float>(row) * (m.buttonHeight + m.margin)};
  }
}

// Under the full-width hover label, each button half the width less the margins.
void ExplorerLayout::PlaceButtonsInRow() {
  const Metrics& m = metrics;
  const float top = -2.0f * m.margin - m.labelHeight;
  UiRect* buttons[] = {freeFlightButton.Get(), viewSelectedButton.Get()};
  for (int column = 0; column < 2; ++column) {
    UiRect* rect = buttons[column];
    if (rect == nullptr) continue;
    const float from = 0.5f * static_cast<float>(column);
    rect->anchorMin = {from, 1.0f};
    rect->anchorMax = {from + 0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {-1.5f * m.margin, m.buttonHeight};
    rect->anchoredPosition = {column == 0 ? 0.25f * m.margin : -0.25f * m.margin, top};
  }
}

void ExplorerLayout::PlacePanelsInCorners() {
  const Metrics& m = metrics;
  auto place = [&m](UiRect* rect, float from, float to) {
    if (rect == nullptr) return;
    rect->anchorMin = {from, 0.0f};
    rect->anchorMax = {to, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->sizeDelta = {0.0f, m.panelHeight};
    rect->anchoredPosition = {0.0f, m.margin};
  };
  place(speedPanel.Get(), kPanelSide, kPanelInner);
  place(timePanel.Get(), 1.0f - kPanelInner, 1.0f - kPanelSide);
}

void ExplorerLayout::PlacePanelsStacked() {
  const Metrics& m = metrics;
  auto place = [&m](UiRect* rect, int level) {
    if (rect == nullptr) return;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->sizeDelta = {-2.0f * m.margin, m.panelHeight};
    rect->anchoredPosition = {
        0.0f, kProgressClearance + static_cast<float>(level) * (m.panelHeight + m.margin)};
  };
  place(timePanel.Get(), 0);
  place(speedPanel.Get(), 1);
}

}  // namespace solar
