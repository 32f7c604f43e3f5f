#pragma once

#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_pointer_handler.h"
#include "platform/ui/ui_rect.h"

namespace solar {

class Scene;
class SceneObject;

// A horizontal strip of equal items that shows some of them through its own rectangle and
// always comes to rest with an item at its left edge: dragging or swiping moves the strip with
// the pointer (a quick swipe carries on to the next items), the wheel and the previous and next
// buttons step by one item, and on letting go it glides to the nearest item. Sizes are
// reference pixels.
class UiCarousel : public UiPointerHandler {
 public:
  Ref<UiRect> content;
  Ref<UiButton> previousButton;
  Ref<UiButton> nextButton;
  float itemWidth = 160.0f;
  float spacing = 0.0f;
  // How quickly the strip glides to its resting place: the share of the way left after one
  // second is exp(-snapRate).
  float snapRate = 12.0f;
  // The Left and Right arrow keys step it too (a desktop with a keyboard).
  bool arrowKeys = true;
  // Asked with the pointer's press position when a drag begins; false leaves that press to
  // someone else (a planet under the pointer that the press picks up).
  std::function<bool(Vec2 pressPosition)> acceptsDrag;

  int ItemCount() const;
  // How many items fit in the viewport at once, at least one.
  int VisibleCount() const;
  // The item at the left edge where the strip rests (or glides to).
  int CurrentIndex() const { return targetIndex_; }
  // The furthest item that can stand at the left edge.
  int LastIndex() const;
  void SetIndex(int index);
  void Previous() { SetIndex(targetIndex_ - 1); }
  void Next() { SetIndex(targetIndex_ + 1); }
  // How far the strip is scrolled, reference pixels from the first item.
  float Offset() const { return offset_; }
  bool IsDragging() const { return dragging_; }

  // Lays out the active children of the content from left to right and moves the strip.
  void LateUpdate() override;
  uint32_t TakenEvents() const override { return kDrag | kScroll; }
  void OnBeginDrag(const UiPointerEvent& event) override;
  void OnDrag(const UiPointerEvent& event) override;
  void OnEndDrag(const UiPointerEvent& event) override;
  void OnScroll(const UiPointerEvent& event) override;

  // A carousel under parent: its viewport (which takes the pointer and clips), a "Content"
  // child for the items and "Previous" and "Next" buttons beside it, wired to step it.
  static UiCarousel& Create(Scene& scene, SceneObject& parent, std::string name);

 private:
  float CanvasScale() const;
  float ViewportWidth() const;
  float Step() const { return itemWidth + spacing; }
  float MaxOffset() const;
  void LayOut();
  void UpdateButtons();

  float offset_ = 0.0f;
  int targetIndex_ = 0;
  bool dragging_ = false;
  bool ignoringDrag_ = false;
  // Reference pixels per second over the last moments of a drag, for the swipe's carry.
  float velocity_ = 0.0f;
  uint64_t lastDragFrame_ = 0;
};

}  // namespace solar
