#include "scenes/login_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/preferences.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "showcase/planet_table.h"

namespace solar {
namespace {

// Reference pixels.
struct Metrics {
  float margin;
  float cornerButtonHeight;
  float infoHeight;
  float carouselHeight;
  float arrowWidth;
  int itemsShown;
  float cardWidth;
};

constexpr Metrics kWide{16.0f, 52.0f, 132.0f, 196.0f, 64.0f, 5, 440.0f};
constexpr Metrics kTall{14.0f, 56.0f, 0.0f, 236.0f, 52.0f, 3, 492.0f};

// A free slot's width at rest, world units before the slots' own scale, and the least it may
// look on the screen, reference pixels.
constexpr float kSlotRestSize = 0.48f;
constexpr float kLeastSlotSize = 56.0f;
// The line of the game's hints above the carousel, reference pixels.
constexpr float kHintHeight = 40.0f;
// Reference width of a tall screen's page.
constexpr float kTallPageWidth = 520.0f;

float CanvasScale(const UiRect* rect) {
  const Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
  return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

}  // namespace

void LoginLayout::Say(const std::string& text) {
  if (UiText* line = hint.Get()) line->SetText(text);
  hintLeft_ = text.empty() ? 0.0f : hintSeconds;
}

void LoginLayout::FollowGame() {
  const int keep = Preferences::GetInt("planet_keep");
  const int placed = Preferences::GetInt("planet_num");
  if (keep == 2) {
    held_ = Preferences::GetString("planet_name");
    if (lastKeep_ != 2) Say("");
  } else if (lastKeep_ == 2 && !held_.empty()) {
    const PlanetEntry* planet = PlanetTable::ByKey(held_);
    const std::string name = planet != nullptr ? std::string(planet->name) : held_;
    Say(placed > lastPlaced_ ? "Yes! " + name + " is in its place."
                             : "Not that orbit. Count out from the Sun!");
    held_.clear();
  }
  lastKeep_ = keep;
  lastPlaced_ = placed;
  if (hintLeft_ > 0.0f) {
    hintLeft_ -= Time::DeltaTime();
    if (hintLeft_ <= 0.0f) Say("");
  }
  UiText* text = progress.Get();
  if (text == nullptr) return;
  const bool underWay = placed > 0 && placed < 8;
  const std::string shown =
      underWay ? std::to_string(placed) + " of 8 planets placed" : std::string();
  if (text->Text() != shown) text->SetText(shown);
}

void LoginLayout::Update() {
  FollowGame();
  if (applied_ && Screen::Width() == width_ && Screen::Height() == height_) {
    if (UiRect* button = menuButton.Get()) {
      const bool menuAway = !menu || !menu->GetSceneObject().ActiveSelf() || !menu->open;
      button->GetSceneObject().SetActive(menuAway);
    }
    return;
  }
  Apply(Screen::Height() > Screen::Width());
}

void LoginLayout::Apply(bool portrait) {
  applied_ = true;
  width_ = Screen::Width();
  height_ = Screen::Height();
  const Metrics& m = portrait ? kTall : kWide;
  if (Canvas* canvas = GetSceneObject().GetComponent<Canvas>()) {
    // A tall screen is laid out on a narrower page, so that the text reads at a phone's size.
    canvas->referenceWidth = portrait ? kTallPageWidth : 1280.0f;
    canvas->referenceHeight = portrait ? kTallPageWidth * 2.0f : 720.0f;
    canvas->matchWidthOrHeight = portrait ? 0.0f : 0.5f;
  }
  const float scale = CanvasScale(carouselBand.Get());
  // The drawing's band of the screen, in pixels from the bottom.
  const float top =
      portrait ? static_cast<float>(height_) - (2.0f * m.margin + m.cornerButtonHeight) * scale
               : static_cast<float>(height_) - (2.0f * m.margin + m.infoHeight) * scale;
  // The carousel, and above it the line of the game's hints.
  const float bottom = (m.carouselHeight + 2.0f * m.margin + kHintHeight) * scale;
  FrameDrawing(portrait, top, bottom);
  PlaceInterface(portrait);
}

void LoginLayout::FrameDrawing(bool portrait, float top, float bottom) {
  Camera* view = camera.Get();
  if (view == nullptr) return;
  const float width = static_cast<float>(width_);
  const float regionHeight = std::max(top - bottom, 1.0f);
  const float length = drawingFar - drawingNear;
  const float across = 2.0f * drawingHalfWidth;
  // Pixels per world unit on the drawing's plane.
  const float pixels = portrait ? std::min(regionHeight / length, width / across)
                                : std::min(width / length, regionHeight / across);
  const float tanHalf = std::tan(view->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float height = static_cast<float>(height_) / (2.0f * pixels * tanHalf);

  // Sun to the left on a wide screen (the drawing runs right), at the top on a tall one.
  const Vec3 up = portrait ? Vec3{-1.0f, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, 1.0f};
  const Vec3 centre{0.5f * (drawingNear + drawingFar), 0.0f, 0.0f};
  // Move the view so that the drawing's centre lands in the middle of its band.
  const float shiftUp = (0.5f * static_cast<float>(height_) - 0.5f * (top + bottom)) / pixels;
  const Vec3 target = centre + up * shiftUp;
  Transform& transform = view->GetSceneObject().GetTransform();
  transform.SetPosition(target + Vec3{0.0f, height, 0.0f});
  transform.LookAt(target, up);

  if (SceneObject* light = fillLight.Get()) {
    light->GetTransform().SetPosition(target + Vec3{0.0f, 3.0f * height, 0.0f} +
                                      (up - transform.Right()) * height);
  }
  // Slots stay large enough to hit with a finger on a small screen.
  const float slotScale =
      std::max(1.0f, kLeastSlotSize * CanvasScale(carouselBand.Get()) / (kSlotRestSize * pixels));
  if (SceneObject* slotRoot = slots.Get()) {
    // Each slot hangs under a stand of its own, which sets its place and this scale.
    for (Transform* stand : slotRoot->GetTransform().Children()) {
      stand->SetLocalScale({slotScale, 1.0f, slotScale});
    }
  }
  const Quat facing = transform.Rotation();
  const float canvasScale = CanvasScale(carouselBand.Get());
  for (const Marker& marker : markers) {
    if (SceneObject* globe = marker.globe.Get())
      globe->GetTransform().SetRotation(facing * marker.tilt);
    if (WorldLabel* label = marker.label.Get()) {
      label->offset = {0.0f, -(0.5f * marker.diameter * pixels / canvasScale + 18.0f)};
    }
  }
}

void LoginLayout::PlaceInterface(bool portrait) {
  const Metrics& m = portrait ? kTall : kWide;
  if (UiText* line = hint.Get()) {
    UiRect& rect = *line->GetSceneObject().GetComponent<UiRect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.sizeDelta = {-2.0f * m.margin, kHintHeight};
    rect.anchoredPosition = {0.0f, 2.0f * m.margin + m.carouselHeight};
  }
  if (UiText* text = progress.Get()) {
    UiRect& rect = *text->GetSceneObject().GetComponent<UiRect>();
    rect.Anchor({1.0f, 1.0f});
    rect.sizeDelta = {portrait ? 300.0f : 200.0f, m.cornerButtonHeight};
    rect.anchoredPosition = {-m.margin, -m.margin};
    text->alignment = UiText::Alignment::Right;
  }
  if (UiRect* button = menuButton.Get()) {
    button->Anchor({0.0f, 1.0f});
    button->sizeDelta = {130.0f, m.cornerButtonHeight};
    button->anchoredPosition = {m.margin, -m.margin};
  }
  if (UiRect* band = carouselBand.Get()) {
    band->anchorMin = {0.0f, 0.0f};
    band->anchorMax = {1.0f, 0.0f};
    band->pivot = {0.5f, 0.0f};
    band->sizeDelta = {-2.0f * m.margin, m.carouselHeight};
    band->anchoredPosition = {0.0f, m.margin};
  }
  if (UiCarousel* strip = carousel.Get()) {
    UiRect& rect = *strip->GetSceneObject().GetComponent<UiRect>();
    rect.Stretch();
    rect.sizeDelta = {-2.0f * (m.arrowWidth + m.margin), 0.0f};
    const float bandWidth = carouselBand->ScreenRectangle().width / CanvasScale(&rect);
    strip->itemWidth = (bandWidth + rect.sizeDelta.x) / static_cast<float>(m.itemsShown);
    auto placeArrow = [&m](UiButton* arrow, float side) {
      if (arrow == nullptr) return;
      UiRect& r = *arrow->GetSceneObject().GetComponent<UiRect>();
      r.Anchor({side, 0.5f});
      r.sizeDelta = {m.arrowWidth, m.carouselHeight * 0.6f};
      r.anchoredPosition = {0.0f, 0.0f};
    };
    placeArrow(strip->previousButton.Get(), 0.0f);
    placeArrow(strip->nextButton.Get(), 1.0f);
  }
  if (UiRect* info = infoPanel.Get()) {
    if (portrait) {
      // Over the carousel, which waits while a planet is held.
      info->anchorMin = {0.0f, 0.0f};
      info->anchorMax = {1.0f, 0.0f};
      info->pivot = {0.5f, 0.0f};
      info->sizeDelta = {-2.0f * m.margin, m.carouselHeight};
      info->anchoredPosition = {0.0f, m.margin};
    } else {
      info->Anchor({0.5f, 1.0f});
      info->sizeDelta = {820.0f, m.infoHeight};
      info->anchoredPosition = {0.0f, -m.margin};
    }
  }
  if (UiText* text = infoText.Get()) text->fontSize = portrait ? 22.0f : 21.0f;
  if (UiRect* button = button3d.Get()) {
    button->Anchor({0.5f, 0.0f});
    button->sizeDelta = {portrait ? 400.0f : 380.0f, 72.0f};
    button->anchoredPosition = {0.0f, m.margin + 0.3f * m.carouselHeight};
  }
  // The menu and the tips side by side on a wide screen, one above the other on a tall one.
  auto placeCard = [](UiPanelAnimator* card, Vec2 anchor, Vec2 size, Vec2 position) {
    if (card == nullptr) return;
    UiRect& rect = *card->GetSceneObject().GetComponent<UiRect>();
    rect.Anchor(anchor);
    rect.sizeDelta = size;
    card->restPosition = position;
  };
  if (portrait) {
    placeCard(menu.Get(), {0.5f, 1.0f}, {m.cardWidth, 380.0f}, {0.0f, -3.0f * m.margin});
    placeCard(tips.Get(), {0.5f, 1.0f}, {m.cardWidth, 300.0f}, {0.0f, -5.0f * m.margin - 380.0f});
  } else {
    placeCard(menu.Get(), {0.5f, 0.5f}, {m.cardWidth, 380.0f}, {-250.0f, 60.0f});
    placeCard(tips.Get(), {0.5f, 0.5f}, {m.cardWidth, 300.0f}, {250.0f, 60.0f});
  }
}

}  // namespace solar
