/*
 * Moves a row of evenly spaced items sideways inside a clipping viewport. A drag shifts offset_
 * directly, while SetIndex picks targetIndex_, the item that comes to rest at the left edge. In
 * LateUpdate offset_ glides towards that item unless a drag is on, and LayOut then writes the
 * result into the rects. Lengths are reference pixels, so pointer movement and the viewport's
 * screen width are divided by the canvas scale first.
 */
#include "platform/ui/controls/ui_carousel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace solar {
namespace {

// A swipe faster than this (reference pixels per second) carries on for a while at the speed
// the finger left with; a slower drag comes to rest at the nearest item.
constexpr float kFlickSpeed = 800.0f;
constexpr float kSwipeCarrySeconds = 0.25f;
// Closer than this (reference pixels) to its resting place the strip stops gliding.
constexpr float kRestDistance = 0.25f;

}  // namespace

float UiCarousel::CanvasScale() const {
  const UiRect* own = GetSceneObject().GetComponent<UiRect>();
  const Canvas* canvas = own != nullptr ? own->GetCanvas() : nullptr;
  return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

float UiCarousel::ViewportWidth() const {
  const UiRect* own = GetSceneObject().GetComponent<UiRect>();
  return own != nullptr ? own->ScreenRectangle().width / CanvasScale() : 0.0f;
}

// Counts the same children that LayOut places (active, with a UiRect); the two tests must agree,
// or the last index no longer matches the strip.
int UiCarousel::ItemCount() const {
  const UiRect* rect = content.Get();
  if (rect == nullptr) return 0;
  int count = 0;
  for (const Transform* child : rect->GetTransform().Children()) {
    const SceneObject& object = child->GetSceneObject();
    if (object.ActiveSelf() && object.GetComponent<UiRect>() != nullptr) ++count;
  }
  return count;
}

int UiCarousel::VisibleCount() const {
  // The last visible item needs no gap after it, hence the added spacing: a viewport of 620 with a
  // step of 210 and spacing 10 gives 630 / 210 = 3. The small addend keeps a rounded 2.9999 from
  // counting as 2.
  const float fit = (ViewportWidth() + spacing) / std::max(Step(), 1.0f);
  return std::max(1, static_cast<int>(std::floor(fit + 1e-3f)));
}

int UiCarousel::LastIndex() const {
  return std::max(0, ItemCount() - VisibleCount());
}

float UiCarousel::MaxOffset() const {
  return static_cast<float>(LastIndex()) * Step();
}

void UiCarousel::SetIndex(int index) {
  targetIndex_ = std::clamp(index, 0, LastIndex());
  UpdateButtons();
}

void UiCarousel::OnBeginDrag(const UiPointerEvent& event) {
  // A refused drag never sets dragging_, so OnDrag and OnEndDrag leave it alone.
  ignoringDrag_ = acceptsDrag && !acceptsDrag(event.pressPosition);
  if (ignoringDrag_) return;
  dragging_ = true;
  velocity_ = 0.0f;
}

void UiCarousel::OnDrag(const UiPointerEvent& event) {
  if (!dragging_) return;
  const float moved = event.delta.x / CanvasScale();
  // The strip follows the finger: dragging left shows the items further right. Past either end
  // it moves at half the pace, so that the end is felt.
  const float next = offset_ - moved;
  const bool beyond = next < 0.0f || next > MaxOffset();
  offset_ = beyond ? offset_ - 0.5f * moved : next;
  const float dt = std::max(Time::DeltaTime(), 1e-4f);
  // Smoothed over frames so that one jerky frame does not decide a flick; the sign is that of
  // offset_, positive towards later items.
  velocity_ = 0.6f * velocity_ + 0.4f * (-moved / dt);
  lastDragFrame_ = Time::FrameCount();
}

void UiCarousel::OnEndDrag(const UiPointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  // A finger that stopped before it lifted throws nothing.
  const bool flicked =
      Time::FrameCount() <= lastDragFrame_ + 2 && std::fabs(velocity_) > kFlickSpeed;
  // At 1200 per second the carry is 300: from offset 210 with a step of 210 that makes 510 / 210 =
  // 2.43, so item 2. SetIndex clamps a throw past either end.
  const float carried = offset_ + (flicked ? velocity_ * kSwipeCarrySeconds : 0.0f);
  SetIndex(static_cast<int>(std::lround(carried / std::max(Step(), 1.0f))));
}

void UiCarousel::OnScroll(const UiPointerEvent& event) {
  if (event.scrollNotches > 0.0f) Previous();
  if (event.scrollNotches < 0.0f) Next();
}

void UiCarousel::LateUpdate() {
  if (arrowKeys && !dragging_) {
    if (Input::GetKeyDown("left")) Previous();
    if (Input::GetKeyDown("right")) Next();
  }
  // The viewport may have changed (a turned phone): keep the resting place reachable.
  targetIndex_ = std::clamp(targetIndex_, 0, LastIndex());
  if (!dragging_) {
    const float target = static_cast<float>(targetIndex_) * Step();
    // Exponential decay makes the glide independent of frame rate: two frames of 10 ms leave the
    // same remainder as one of 20 ms.
    const float keep = std::exp(-snapRate * Time::DeltaTime());
    offset_ = target + (offset_ - target) * keep;
    if (std::fabs(offset_ - target) < kRestDistance) offset_ = target;
  }
  LayOut();
  UpdateButtons();
}

void UiCarousel::LayOut() {
  UiRect* rect = content.Get();
  if (rect == nullptr) return;
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {0.0f, 1.0f};
  rect->pivot = {0.0f, 0.5f};
  const int count = ItemCount();
  rect->sizeDelta = {static_cast<float>(count) * Step() - spacing, 0.0f};
  rect->anchoredPosition = {-offset_, 0.0f};
  int index = 0;
  for (const Transform* child : rect->GetTransform().Children()) {
    SceneObject& object = child->GetSceneObject();
    UiRect* item = object.GetComponent<UiRect>();
    if (item == nullptr || !object.ActiveSelf()) continue;
    item->anchorMin = {0.0f, 0.0f};
    item->anchorMax = {0.0f, 1.0f};
    item->pivot = {0.0f, 0.5f};
    item->sizeDelta = {itemWidth, 0.0f};
    // The index advances only for placed items, so hidden children leave no gap.
    item->anchoredPosition = {static_cast<float>(index++) * Step(), 0.0f};
  }
}

void UiCarousel::UpdateButtons() {
  if (UiButton* previous = previousButton.Get()) previous->interactable = targetIndex_ > 0;
  if (UiButton* next = nextButton.Get()) next->interactable = targetIndex_ < LastIndex();
}

UiCarousel& UiCarousel::Create(Scene& scene, SceneObject& parent, std::string name) {
  SceneObject& object = scene.CreateObject(std::move(name), &parent);
  UiRect& viewport = object.AddComponent<UiRect>();
  viewport.raycastTarget = true;
  viewport.clipChildren = true;
  UiCarousel& carousel = object.AddComponent<UiCarousel>();
  carousel.content = &scene.CreateObject("Content", &object).AddComponent<UiRect>();
  // The buttons are children of the parent, not of the viewport, which would clip them.
  UiButton& previous = UiButton::Create(scene, parent, "Previous");
  UiButton& next = UiButton::Create(scene, parent, "Next");
  // The listeners look the carousel up through a Ref at each click, since the buttons are separate
  // objects that may outlast it.
  const Ref<UiCarousel> self(&carousel);
  previous.AddListener([self] {
    if (UiCarousel* c = self.Get()) c->Previous();
  });
  next.AddListener([self] {
    if (UiCarousel* c = self.Get()) c->Next();
  });
  carousel.previousButton = &previous;
  carousel.nextButton = &next;
  return carousel;
}

}  // namespace solar
