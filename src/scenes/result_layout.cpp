#include "scenes/result_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"
#include "platform/math/quat.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls/virtual_joystick.h"
#include "scenes/overview_camera.h"

namespace solar {
namespace {

// How far above the orbits' plane the camera looks down, degrees: the orbits open up as
// ellipses and the planets stand clear of one another. Steeper on a tall screen, whose narrow
// width limits the view; there the outermost orbits may leave the sides, so that the planets
// are large enough to tap, and the joystick looks after them.
constexpr float kElevationWide = 24.0f;
constexpr float kElevationTall = 48.0f;
constexpr float kFramedShareTall = 0.8f;
// Part of a tall screen's height that the panel's sheet covers.
constexpr float kSheetShare = 0.46f;

void Show(Ref<UiRect>& rect, bool shown) {
  if (UiRect* r = rect.Get()) r->GetSceneObject().SetActive(shown);
}

}  // namespace

ResultLayout::Metrics ResultLayout::MetricsFor(bool phone) {
  if (phone) {
    return {20.0f, 24.0f, 34.0f, 190.0f, 76.0f, 250.0f, 104.0f, 0.0f, 230.0f, 54.0f, 31.0f, 26.0f};
  }
  return {16.0f, 20.0f, 22.0f, 130.0f, 44.0f, 150.0f, 62.0f, 440.0f, 280.0f, 36.0f, 20.0f, 17.0f};
}

bool ResultLayout::ScreenIsPortrait() {
  return Screen::Height() > Screen::Width();
}

ResultLayout::Metrics ResultLayout::Reachable() const {
  Metrics m = metrics;
  const Canvas* canvas = GetSceneObject().GetComponent<Canvas>();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  if (leastTouchPixels <= 0.0f || scale <= 0.0f) return m;
  const float least = leastTouchPixels * Screen::DpiScale() / scale;
  const float grow = std::max(1.0f, least / m.buttonHeight);
  m.buttonHeight *= grow;
  m.buttonWidth *= grow;
  m.joystickSize = std::max(m.joystickSize, 2.5f * least);
  m.knobSize = std::max(m.knobSize, least);
  return m;
}

void ResultLayout::Update() {
  const bool portrait = ScreenIsPortrait();
  if (!applied_ || portrait != portrait_ || width_ != Screen::Width() ||
      height_ != Screen::Height()) {
    Apply(portrait);
  }
  const bool panelShown = panel && panel->GetSceneObject().ActiveSelf();
  const bool planetHeld = closeButton && closeButton->GetSceneObject().ActiveSelf();
  Show(hint, !panelShown && !planetHeld);
  // The sheet covers the joystick on a tall screen; a knob showing through it would only
  // distract.
  Show(joystick, !(portrait && panelShown));
  FollowPanel(panelShown);
}

void ResultLayout::Apply(bool portrait) {
  applied_ = true;
  portrait_ = portrait;
  width_ = Screen::Width();
  height_ = Screen::Height();
  placed_ = Reachable();
  PlaceButtons(portrait);
  if (portrait) {
    PlacePanelAsSheet();
  } else {
    PlacePanelAtSide();
  }
  FrameSystem(portrait);
}

void ResultLayout::PlaceButtons(bool portrait) {
  const Metrics& m = placed_;
  if (UiRect* back = backButton.Get()) {
    back->Anchor({0.0f, 1.0f});
    back->sizeDelta = {m.buttonWidth, m.buttonHeight};
    back->anchoredPosition = {m.margin, -m.margin};
  }
  for (UiRect* toggle : {playButton.Get(), pauseButton.Get()}) {
    if (toggle == nullptr) continue;
    toggle->Anchor({1.0f, 1.0f});
    toggle->sizeDelta = {m.buttonWidth, m.buttonHeight};
    toggle->anchoredPosition = {-m.margin, -m.margin};
  }
  if (UiRect* h = hint.Get()) {
    // Between the buttons on a wide screen; under them, across the width, on a tall one.
    h->anchorMin = {0.0f, 1.0f};
    h->anchorMax = {1.0f, 1.0f};
    h->pivot = {0.5f, 1.0f};
    if (portrait) {
      h->sizeDelta = {-2.0f * m.margin, m.buttonHeight};
      h->anchoredPosition = {0.0f, -2.0f * m.margin - m.buttonHeight};
    } else {
      h->sizeDelta = {-2.0f * (2.0f * m.margin + m.buttonWidth), m.buttonHeight};
      h->anchoredPosition = {0.0f, -m.margin};
    }
  }
  if (UiRect* pad = joystick.Get()) {
    pad->Anchor({0.0f, 0.0f});
    pad->sizeDelta = {m.joystickSize, m.joystickSize};
    pad->anchoredPosition = {2.0f * m.margin, 2.0f * m.margin};
    if (const auto* control = pad->GetSceneObject().GetComponent<VirtualJoystick>()) {
      if (UiRect* knob = control->knob.Get()) knob->sizeDelta = {m.knobSize, m.knobSize};
    }
  }
}

// A column down the right side, under the pause button: the picture at the top, then the
// title, the description, and the address at the bottom.
void ResultLayout::PlacePanelAtSide() {
  const Metrics& m = placed_;
  const float top = 2.0f * m.margin + m.buttonHeight;
  if (UiRect* p = panel.Get()) {
    p->anchorMin = {1.0f, 0.0f};
    p->anchorMax = {1.0f, 1.0f};
    p->pivot = {1.0f, 1.0f};
    p->sizeDelta = {m.panelWidth, -top - m.margin};
    p->anchoredPosition = {-m.margin, -top};
  }
  if (UiRect* c = closeButton.Get()) {
    c->Anchor({1.0f, 1.0f});
    c->sizeDelta = {m.buttonHeight, m.buttonHeight};
    c->anchoredPosition = {-m.margin - 0.5f * m.padding, -top - 0.5f * m.padding};
  }
  if (UiRect* pic = picture.Get()) {
    pic->Anchor({0.5f, 1.0f});
    pic->sizeDelta = {m.pictureSize, m.pictureSize};
    pic->anchoredPosition = {0.0f, -m.padding};
  }
  const float belowPicture = -2.0f * m.padding - m.pictureSize;
  if (UiRect* t = title.Get()) {
    t->anchorMin = {0.0f, 1.0f};
    t->anchorMax = {1.0f, 1.0f};
    t->pivot = {0.5f, 1.0f};
    t->sizeDelta = {-2.0f * m.padding, 1.4f * m.titleSize};
    t->anchoredPosition = {0.0f, belowPicture};
  }
  const float linkHeight = 2.6f * m.linkSize;
  if (UiRect* d = description.Get()) {
    d->anchorMin = {0.0f, 0.0f};
    d->anchorMax = {1.0f, 1.0f};
    d->pivot = {0.5f, 1.0f};
    const float top2 = -belowPicture + 1.4f * m.titleSize + 0.5f * m.padding;
    d->sizeDelta = {-2.0f * m.padding, -top2 - linkHeight - m.padding};
    d->anchoredPosition = {0.0f, -top2};
  }
  if (UiRect* l = link.Get()) {
    l->anchorMin = {0.0f, 0.0f};
    l->anchorMax = {1.0f, 0.0f};
    l->pivot = {0.5f, 0.0f};
    l->sizeDelta = {-2.0f * m.padding, linkHeight};
    l->anchoredPosition = {0.0f, 0.5f * m.padding};
  }
}

// A sheet across the bottom: the picture on the left with the title beside it, the
// description under both, the address at the bottom.
void ResultLayout::PlacePanelAsSheet() {
  const Metrics& m = placed_;
  if (UiRect* p = panel.Get()) {
    p->anchorMin = {0.0f, 0.0f};
    p->anchorMax = {1.0f, kSheetShare};
    p->pivot = {0.5f, 0.0f};
    p->sizeDelta = {-2.0f * m.margin, -m.margin};
    p->anchoredPosition = {0.0f, m.margin};
  }
  if (UiRect* c = closeButton.Get()) {
    c->anchorMin = c->anchorMax = {1.0f, kSheetShare};
    c->pivot = {1.0f, 1.0f};
    c->sizeDelta = {m.buttonHeight, m.buttonHeight};
    c->anchoredPosition = {-m.margin - 0.5f * m.padding, -0.5f * m.padding};
  }
  if (UiRect* pic = picture.Get()) {
    pic->Anchor({0.0f, 1.0f});
    pic->sizeDelta = {m.pictureSize, m.pictureSize};
    pic->anchoredPosition = {m.padding, -m.padding};
  }
  if (UiRect* t = title.Get()) {
    t->anchorMin = {0.0f, 1.0f};
    t->anchorMax = {1.0f, 1.0f};
    t->pivot = {0.0f, 1.0f};
    // Beside the picture, clear of the close button.
    const float left = 2.0f * m.padding + m.pictureSize;
    t->sizeDelta = {-left - m.padding - m.buttonHeight, m.pictureSize};
    t->anchoredPosition = {left, -m.padding};
  }
  const float linkHeight = 2.6f * m.linkSize;
  if (UiRect* d = description.Get()) {
    d->anchorMin = {0.0f, 0.0f};
    d->anchorMax = {1.0f, 1.0f};
    d->pivot = {0.5f, 1.0f};
    const float top = 2.0f * m.padding + m.pictureSize;
    d->sizeDelta = {-2.0f * m.padding, -top - linkHeight - m.padding};
    d->anchoredPosition = {0.0f, -top};
  }
  if (UiRect* l = link.Get()) {
    l->anchorMin = {0.0f, 0.0f};
    l->anchorMax = {1.0f, 0.0f};
    l->pivot = {0.5f, 0.0f};
    l->sizeDelta = {-2.0f * m.padding, linkHeight};
    l->anchoredPosition = {0.0f, 0.5f * m.padding};
  }
}

void ResultLayout::FrameSystem(bool portrait) {
  Transform* rig = cameraRig.Get();
  if (rig == nullptr) return;
  const float elevation = portrait ? kElevationTall : kElevationWide;
  const float aspect = static_cast<float>(Screen::Width()) /
                       static_cast<float>(Screen::Height() > 0 ? Screen::Height() : 1);
  const float radius = portrait ? kFramedShareTall * systemRadius : systemRadius;
  const float distance =
      OverviewCamera::DiscFramingDistance(radius, elevation, cameraFieldOfView, aspect);
  const float e = elevation * 3.14159265f / 180.0f;
  rigHome_ = Vec3{0.0f, std::sin(e), -std::cos(e)} * distance;
  framedDistance_ = distance;
  rig->SetLocalRotation(Quat::Euler(elevation, 0.0f, 0.0f));
  rig->SetLocalPosition(rigHome_ + rig->Right() * slide_.x + rig->Up() * slide_.y);
}

void ResultLayout::FollowPanel(bool open) {
  Transform* rig = cameraRig.Get();
  if (rig == nullptr) return;
  Vec2 target;
  const UiRect* p = panel.Get();
  if (open && p != nullptr && Screen::Height() > 0) {
    // Half the panel's extent, in world units at the framed distance: the middle of the free
    // part of the screen lies that far from the screen's middle.
    const ScreenRect r = p->ScreenRectangle();
    const float worldPerPixel = 2.0f * framedDistance_ *
                                std::tan(0.5f * cameraFieldOfView * 3.14159265f / 180.0f) /
                                static_cast<float>(Screen::Height());
    target = portrait_
                 ? Vec2{0.0f, -0.5f * (r.y + r.height) * worldPerPixel}
                 : Vec2{0.5f * (static_cast<float>(Screen::Width()) - r.x) * worldPerPixel, 0.0f};
  }
  // A short glide, most of the way in a quarter of a second.
  constexpr float kGlidePerFrame = 0.15f;
  const Vec2 next = slide_ + (target - slide_) * kGlidePerFrame;
  slide_ = (target - next).SqrLength() < 1e-6f ? target : next;
  rig->SetLocalPosition(rigHome_ + rig->Right() * slide_.x + rig->Up() * slide_.y);
}

}  // namespace solar
