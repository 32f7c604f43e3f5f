/*
 * Makes one input pass per frame, from Update or LateUpdate as LastUpdateMode selects. A pass
 * clears the frame's values, settles press and release, gathers movement, and raises events along
 * the way. The hit object is cleared at the start of a pass, but uiHit lasts until the next cast
 * replaces it. Events raised before the configured cast moment therefore carry no object and are
 * filtered by the earlier uiHit.
 */
#include "input/input_handler.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_body.h"
#include "platform/ui/ui_raycaster.h"

namespace solar {
namespace {

Vec2 Previous(const Touch& touch) {
  return touch.position - touch.deltaPosition;
}

}  // namespace

bool InputHandler::IsMobil() const {
  return Input::IsPhone();
}

void InputHandler::Update() {
  if (!LastUpdateMode) InputUpdate();
}

void InputHandler::LateUpdate() {
  if (LastUpdateMode) InputUpdate();
}

void InputHandler::InputUpdate() {
  HorizontalMove = VerticalMove = HorizontalScroll = VerticalScroll = Zoom = 0.0f;
  CurrentRayHitObject = nullptr;
  rayCastProceed = false;

  const float dt = Time::DeltaTime();
  if (lastClickTimeUp > 0.0f) lastClickTimeUp -= dt;
  if (lastClickTimeDown > 0.0f) lastClickTimeDown -= dt;

  // The RayCastProcess calls only name moments; the one matching RayCastMode casts. This one comes
  // before the presses so that, in Enabled mode, click callbacks receive this frame's object.
  RayCastProcess(RayCastModes::Enabled);
  const Presses presses = ReadPresses();
  if (presses.pressed) Press();
  if (presses.released) Release();
  if (presses.canceled) touched = touchedByFinger = fingerStart = fingerMoved = false;
  // Tested after press and release, so the press frame counts as touched and the release frame
  // does not.
  if (touched) RayCastProcess(RayCastModes::Touched);

  ReadMovement();
  // The keys count only when wheel or pinch gave no zoom. Holding both cancels out.
  if (UpDownZoomEnabled && Zoom == 0.0f) {
    if (Input::GetKey("up")) Zoom += ZoomBoostValue() * 0.1f;
    if (Input::GetKey("down")) Zoom += ZoomBoostValue() * -0.1f;
  }
  bool keyScroll = false;
  ReadKeys(keyScroll);

  if (HorizontalMove != 0.0f || VerticalMove != 0.0f) {
    // Movement of any kind, mouse and keys included, marks the hold as a drag, which withholds
    // ClickSafeAction at release.
    fingerMoved = true;
    CallAction(MoveAction);
    if (touched || keyScroll) {
      HorizontalScroll += HorizontalMove;
      VerticalScroll += VerticalMove;
      if (HorizontalScroll != 0.0f || VerticalScroll != 0.0f) CallAction(ScrollAction);
    }
  }
  if (Zoom != 0.0f) CallAction(ZoomAction);
  // A frame without a cast has no target. In ClickDown mode a press on an object raises this with
  // the object, and the next frame raises it again with null.
  if (LastRayHitObject != CurrentRayHitObject) CallAction(ChangeTargetAction);
  // Cleared after the events so that code polling these fields sees the same silence as the
  // subscribers.
  if (UISafeMode && uiHit) {
    HorizontalMove = VerticalMove = HorizontalScroll = VerticalScroll = Zoom = 0.0f;
  }
  // Stored even when safe mode held the event back, so a target change over the interface is not
  // announced later.
  LastRayHitObject = CurrentRayHitObject;
}

InputHandler::Presses InputHandler::ReadPresses() {
  Presses presses;
  const int touches = Input::TouchCount();
  if (!IsMobil() || touches == 0) {
    // A finger that was holding the pointer went away without a single-finger release (two
    // fingers lifted at once): let go quietly, it was a pinch rather than a click.
    if (touchedByFinger && IsMobil()) presses.canceled = true;
    presses.pressed = Input::GetMouseButtonDown(0);
    presses.released = Input::GetMouseButtonUp(0);
    return presses;
  }
  // With two or more fingers nothing is pressed or released, so a pointer already held stays held
  // through a pinch.
  if (touches != 1) return presses;
  const TouchPhase phase = Input::GetTouch(0).phase;
  presses.pressed = phase == TouchPhase::Began;
  presses.released = phase == TouchPhase::Ended;
  presses.canceled = phase == TouchPhase::Canceled;
  return presses;
}

void InputHandler::Press() {
  touched = true;
  // Stays false for a mouse press on a phone; otherwise ReadPresses would cancel that press in the
  // next frame without touches.
  touchedByFinger = IsMobil() && Input::TouchCount() > 0;
  fingerMoved = false;
  RayCastProcess(RayCastModes::ClickDown);
  CallAction(ClickDownAction);
  // A positive timer means an earlier press is recent enough: set to 0.5, it still holds 0.2 when
  // the next press comes 0.3 seconds later.
  if (lastClickTimeDown > 0.0f) {
    RayCastProcess(RayCastModes::DoubleClickDown);
    CallAction(DoubleClickDownAction);
  }
  // Restarted after a double press too, so three quick presses raise two double presses.
  lastClickTimeDown = DoubleClickTime;
}

void InputHandler::Release() {
  touched = false;
  touchedByFinger = false;
  RayCastProcess(RayCastModes::ClickUp);
  CallAction(ClickUpAction);
  if (lastClickTimeUp > 0.0f) {
    RayCastProcess(RayCastModes::DoubleClickUp);
    CallAction(DoubleClickUpAction);
  }
  lastClickTimeUp = DoubleClickTime;
  // This frame's movement is not read yet, so only movement from the press frame up to the
  // previous frame counts.
  if (!fingerMoved) CallAction(ClickSafeAction);
}

// Must run before ReadKeys, because it assigns the move values and the keys add to them.
void InputHandler::ReadMovement() {
  if (!IsMobil()) {
    HorizontalMove = Input::GetAxis("Mouse X") * MoveBoostValue();
    VerticalMove = Input::GetAxis("Mouse Y") * MoveBoostValue();
    Zoom = Input::GetAxis("Mouse ScrollWheel") * ZoomBoostValue();
    return;
  }
  if (Input::TouchCount() > 0) ReadTouches();
}

void InputHandler::ReadTouches() {
  if (Input::TouchCount() == 2) {
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    const float previous = (Previous(a) - Previous(b)).Length();
    const float current = (a.position - b.position).Length();
    const float width = static_cast<float>(Input::ScreenWidth());
    // Dividing by the width makes the pinch independent of resolution. Fingers going from 300 to
    // 360 pixels apart on a 1200 pixel wide screen give 0.05, times a boost of 0.4 is 0.02;
    // closing fingers give a negative zoom.
    if (width > 0.0f) Zoom = (current - previous) / width * ZoomBoostValue();
  }
  // The single-finger press and release were taken as the frame's press and release already.
  if (Input::TouchCount() != 1) return;
  const Touch touch = Input::GetTouch(0);
  // Only a finger that touched down alone sets fingerStart, so the one left over after two landed
  // together moves nothing.
  if (touch.phase == TouchPhase::Moved && fingerStart) {
    if (touch.deltaPosition.x != 0.0f) HorizontalMove = touch.deltaPosition.x * MoveBoostValue();
    if (touch.deltaPosition.y != 0.0f) VerticalMove = touch.deltaPosition.y * MoveBoostValue();
  }
  if (touch.phase == TouchPhase::Ended) fingerStart = fingerMoved = false;
  if (touch.phase == TouchPhase::Began) {
    fingerStart = true;
    fingerMoved = false;
  }
}

void InputHandler::ReadKeys(bool& keyScroll) {
  // Scroll is derived from the move values, so either switch lets the keys move; WASDScroll alone
  // decides whether they also scroll without a held pointer.
  if (!WASDScroll && !WASDMove) return;
  const float step = WASDMoveBoost * MoveBoostValue();
  const bool w = Input::GetKey("w");
  const bool s = Input::GetKey("s");
  const bool a = Input::GetKey("a");
  const bool d = Input::GetKey("d");
  if (w) VerticalMove += step;
  if (s) VerticalMove -= step;
  if (a) HorizontalMove -= step;
  if (d) HorizontalMove += step;
  keyScroll = (w || s || a || d) && WASDScroll;
}

void InputHandler::RayCastProcess(RayCastModes m) {
  if (rayCastProceed || m != RayCastMode) return;
  rayCastProceed = true;
  Vec2 point = Input::MousePosition();
  if (IsMobil()) {
    if (Input::TouchCount() == 0) return;
    point = Input::GetTouch(0).position;
  }
  // Without a camera there is nothing to look through: the cast finds nothing.
  if (const Camera* camera = InputCamera.Get()) {
    ray = camera->ScreenPointToRay(point);
    if (auto found = Physics::RayCast(GetScene(), ray)) {
      hit = *found;
      // The object carrying the physics body is preferred, so hits that share a body count as one
      // target.
      CurrentRayHitObject = hit.body != nullptr ? &hit.body->GetSceneObject() : hit.object;
    }
  }
  uiRaycastResult = UIRaycast();
  uiHit = !uiRaycastResult.empty();
}

std::vector<UiRaycastResult> InputHandler::UIRaycast() {
  std::vector<UiRaycastResult> results;
  SceneObject* object = GraphicRaycasterObject.Get();
  if (object == nullptr) return results;
  UiRaycaster* raycaster = object->GetComponent<UiRaycaster>();
  if (raycaster == nullptr) raycaster = &object->AddComponent<UiRaycaster>();
  raycaster->Raycast(Input::MousePosition(), results);
  return results;
}

void InputHandler::CallAction(const ActionList& ac) {
  if (UISafeMode && uiHit) return;
  // A copy: callbacks that subscribe while the list is raised must not disturb the raise.
  const ActionList callbacks = ac;
  for (const auto& callback : callbacks) callback(CurrentRayHitObject.Get());
}

}  // namespace solar
