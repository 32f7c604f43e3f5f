#pragma once

#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/task.h"

namespace solar {

// A component with hooks that the frame loop calls, in this order within a frame:
//   Start      once, at the beginning of the first frame after the behaviour was added
//              (a behaviour added during a frame starts at the beginning of the next);
//   Update     every frame while enabled on an active object;
//   (tasks)    resumable tasks advance between Update and LateUpdate;
//   LateUpdate every frame after every Update, while enabled on an active object.
//
// Only behaviours that override a hook are called for it: the base versions tell the frame loop
// that the hook is not overridden, so an override must not call them.
class Behaviour : public Component {
 public:
  bool enabled = true;

  virtual void Start() {}
  virtual void Update() { overridesUpdate_ = false; }
  virtual void LateUpdate() { overridesLateUpdate_ = false; }
  // Called a few behaviours before this one's Update or LateUpdate, to ask for the memory the
  // hook will read (a hint only, which must change nothing): a behaviour whose hook reads
  // much of itself, with thousands of others between its visits, waits less for it.
  virtual void PrefetchForHook() const {}

  bool HasStarted() const { return started_; }
  // Enabled, on an object that is active with all its ancestors.
  bool IsActiveAndEnabled() const {
    return enabled && IsAlive() && GetSceneObject().ActiveInHierarchy();
  }

  // Runs the task's first step at once; later steps run once per frame. The task ends with this
  // behaviour's scene object.
  void StartTask(Task task);

 private:
  friend class Runtime;
  Behaviour* AsBehaviour() final { return this; }
  bool started_ = false;
  bool overridesUpdate_ = true;
  bool overridesLateUpdate_ = true;
  // Places in the runtime's hook lists; kNoPlace once out of a list.
  static constexpr size_t kNoPlace = static_cast<size_t>(-1);
  size_t updatePlace_ = kNoPlace;
  size_t lateUpdatePlace_ = kNoPlace;
};

}  // namespace solar
