#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/ray.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_raycast_result.h"

namespace solar {

// Turns the pointer, the touch screen and the keyboard into this frame's move, scroll and zoom
// values and into events (press, release, double press and release, safe click, move, scroll,
// zoom, change of the object under the pointer). It finds the scene object and the interface
// elements under the pointer with at most one ray cast and one interface hit test per frame,
// and raises each event by calling, in order, the callbacks added to its action list with the
// object this frame's cast hit (or none).
//
// On a phone the touch screen is the one source of a frame that has touches: a single finger
// touching down or lifting is the press or release (and holds the pointer while it stays), and
// the mouse button is read only in frames without touches. Elsewhere touches are not read.
// So a gesture is never counted twice, even where a platform reports a finger as a mouse too.
class InputHandler : public Behaviour {
 public:
  enum class RayCastModes : int32_t {
    Disabled = 0,
    Enabled = 1,
    ClickUp = 2,
    Touched = 3,
    ClickDown = 4,
    DoubleClickDown = 5,
    DoubleClickUp = 6
  };
  using ActionList = std::vector<std::function<void(SceneObject*)>>;

  RayCastModes RayCastMode = RayCastModes::Enabled;
  Ref<SceneObject> LastRayHitObject;
  Ref<SceneObject> CurrentRayHitObject;
  Ref<SceneObject> GraphicRaycasterObject;
  float DoubleClickTime = 0.5f;  // seconds
  float HorizontalMove = 0.0f;
  float VerticalMove = 0.0f;
  float HorizontalScroll = 0.0f;
  float VerticalScroll = 0.0f;
  float Zoom = 0.0f;
  bool WASDMove = true;
  bool WASDScroll = true;
  bool UpDownZoomEnabled = true;
  bool UISafeMode = true;
  Ref<Camera> InputCamera;
  bool LastUpdateMode = false;
  ActionList ClickDownAction;
  ActionList ClickUpAction;
  ActionList ClickSafeAction;
  ActionList DoubleClickDownAction;
  ActionList DoubleClickUpAction;
  ActionList ZoomAction;
  ActionList ChangeTargetAction;
  ActionList MoveAction;
  ActionList ScrollAction;
  float MoveBoost = 1.0f;
  float MoveAndroidBoost = 0.4f;
  float WASDMoveBoost = 1.5f;
  float ZoomBoost = 1.0f;
  float ZoomAndroidBoost = 0.4f;
  bool uiHit = false;

  bool IsMobil() const;
  float MoveBoostValue() const { return IsMobil() ? MoveAndroidBoost : MoveBoost; }
  float ZoomBoostValue() const { return IsMobil() ? ZoomAndroidBoost : ZoomBoost; }
  const std::vector<UiRaycastResult>& UIRaycastResult() const { return uiRaycastResult; }
  bool IsUIHit() const { return uiHit; }
  bool IsScroll() const { return HorizontalScroll != 0.0f || VerticalScroll != 0.0f; }
  bool IsMove() const { return HorizontalMove != 0.0f || VerticalMove != 0.0f; }
  bool IsZoom() const { return Zoom != 0.0f; }

  void Update() override;
  void LateUpdate() override;

  // One frame of input processing.
  void InputUpdate();
  // The frame's cast, when m is the configured moment and none was made yet this frame.
  void RayCastProcess(RayCastModes m);
  // The interface elements under the pointer, in a new list.
  std::vector<UiRaycastResult> UIRaycast();
  // Calls the list's callbacks in order with this frame's hit, unless the pointer is over the
  // interface in safe mode. A callback's exception ends the raise and passes on.
  void CallAction(const ActionList& ac);

 private:
  // The primary press and release of this frame, from the one source the frame reads.
  struct Presses {
    bool pressed = false;
    bool released = false;
    bool canceled = false;
  };
  Presses ReadPresses();
  void Press();
  void Release();
  void ReadMovement();
  void ReadTouches();
  void ReadKeys(bool& keyScroll);

  float lastClickTimeUp = 0.0f;
  float lastClickTimeDown = 0.0f;
  bool touched = false;
  bool fingerStart = false;
  bool fingerMoved = false;
  std::vector<UiRaycastResult> uiRaycastResult;
  bool rayCastProceed = false;
  Ray ray;
  RaycastHit hit;
  // The held pointer is a finger, which lets go when the screen is left with no touches.
  bool touchedByFinger = false;
};

}  // namespace solar
