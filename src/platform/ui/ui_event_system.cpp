#include "platform/ui/ui_event_system.h"

#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/ui_raycaster.h"

namespace solar {
namespace {

// The nearest interactable, enabled handler of the kind at or above the object.
UiPointerHandler* FindHandler(const SceneObject& object, uint32_t kind) {
  for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
    for (const auto& component : t->GetSceneObject().Components()) {
      auto* handler = dynamic_cast<UiPointerHandler*>(component.get());
      if (handler != nullptr && handler->IsAlive() && handler->enabled && handler->interactable &&
          (handler->TakenEvents() & kind) != 0) {
        return handler;
      }
    }
  }
  return nullptr;
}

}  // namespace

void UiEventSystem::Start() {
  raycaster_ = GetSceneObject().GetComponent<UiRaycaster>();
  if (!raycaster_) raycaster_ = &GetSceneObject().AddComponent<UiRaycaster>();
}

UiEventSystem::Pointer UiEventSystem::ReadPointer() {
  Pointer pointer;
  if (Input::TouchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    pointer.pressed = touch.phase == TouchPhase::Began;
    pointer.released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    pointer.held = !pointer.released;
    pointer.position = touch.position;
    pointer.touch = true;
    return pointer;
  }
  pointer.pressed = Input::GetMouseButtonDown(0);
  pointer.released = Input::GetMouseButtonUp(0);
  pointer.held = Input::GetMouseButton(0);
  pointer.position = Input::MousePosition();
  pointer.notches = Input::GetAxis("Mouse ScrollWheel") / InputState::kWheelAxisPerNotch;
  return pointer;
}

void UiEventSystem::Update() {
  if (!raycaster_) Start();
  const Pointer pointer = ReadPointer();
  if (pointer.pressed && !pressing_) Press(pointer);
  if (pressing_) Move(pointer);
  if (pressing_ && (pointer.released || !pointer.held)) Release(pointer);
  if (pointer.notches != 0.0f) {
    if (UiPointerHandler* target = HandlerUnder(pointer.position, UiPointerHandler::kScroll)) {
      target->OnScroll({pointer.position, {}, pointer.position, pointer.notches});
    }
  }
  Hover(pointer);
}

void UiEventSystem::Hover(const Pointer& pointer) {
  // A lifted finger points at nothing, and the mouse that follows a touch screen's fingers
  // points again only once it moves or presses on its own.
  if (pointer.touch && pointer.released) {
    fingerLifted_ = true;
    mouseAtLift_ = Input::MousePosition();
  } else if (pointer.touch || pointer.pressed ||
             (pointer.position - mouseAtLift_).SqrLength() > 0.0f) {
    fingerLifted_ = false;
  }
  UiPointerHandler* now =
      fingerLifted_
          ? nullptr
          : HandlerUnder(pointer.position, UiPointerHandler::kPress | UiPointerHandler::kClick);
  UiPointerHandler* before = hoverTarget_.Get();
  if (now == before) return;
  hoverTarget_ = now;
  if (before != nullptr) before->OnPointerExit();
  if (now != nullptr) now->OnPointerEnter();
}

UiPointerHandler* UiEventSystem::HandlerUnder(Vec2 position, uint32_t kind) {
  results_.clear();
  raycaster_->Raycast(position, results_);
  if (results_.empty() || !results_.front().object) return nullptr;
  return FindHandler(*results_.front().object, kind);
}

void UiEventSystem::Press(const Pointer& pointer) {
  pressing_ = true;
  dragging_ = false;
  pressPosition_ = lastPosition_ = pointer.position;
  results_.clear();
  raycaster_->Raycast(pointer.position, results_);
  pressTarget_ = nullptr;
  dragTarget_ = nullptr;
  if (!results_.empty() && results_.front().object) {
    const SceneObject& hit = *results_.front().object;
    pressTarget_ = FindHandler(hit, UiPointerHandler::kPress | UiPointerHandler::kClick);
    dragTarget_ = FindHandler(hit, UiPointerHandler::kDrag);
  }
  clickEligible_ = static_cast<bool>(pressTarget_);
  if (UiPointerHandler* target = pressTarget_.Get()) {
    target->OnPointerDown({pointer.position, {}, pressPosition_, 0.0f});
  }
}

void UiEventSystem::Move(const Pointer& pointer) {
  const Vec2 delta = pointer.position - lastPosition_;
  UiPointerHandler* drag = dragTarget_.Get();
  if (!dragging_ && drag != nullptr) {
    const float threshold = dragThreshold * Screen::DpiScale();
    if ((pointer.position - pressPosition_).SqrLength() >= threshold * threshold) {
      dragging_ = true;
      // A drag taken by another control (a list around a button) means the press was no click.
      if (drag != pressTarget_.Get()) clickEligible_ = false;
      drag->OnBeginDrag({pointer.position, pointer.position - pressPosition_, pressPosition_, 0});
    }
  }
  if (dragging_ && drag != nullptr && delta.SqrLength() > 0.0f) {
    drag->OnDrag({pointer.position, delta, pressPosition_, 0.0f});
  }
  lastPosition_ = pointer.position;
}

void UiEventSystem::Release(const Pointer& pointer) {
  pressing_ = false;
  const UiPointerEvent event{pointer.position, {}, pressPosition_, 0.0f};
  UiPointerHandler* press = pressTarget_.Get();
  if (press != nullptr) press->OnPointerUp(event);
  if (press != nullptr && clickEligible_ &&
      HandlerUnder(pointer.position, UiPointerHandler::kPress | UiPointerHandler::kClick) ==
          press) {
    press->OnPointerClick(event);
  }
  if (dragging_) {
    if (UiPointerHandler* drag = dragTarget_.Get()) drag->OnEndDrag(event);
  }
  dragging_ = false;
  pressTarget_ = nullptr;
  dragTarget_ = nullptr;
}

}  // namespace solar
