#pragma once

#include "platform/core/component.h"
#include "platform/core/task.h"

namespace solar {

// A component with hooks that the frame loop calls, in this order within a frame:
//   Start      once, at the beginning of the first frame after the behaviour was added
//              (a behaviour added during a frame starts at the beginning of the next);
//   Update     every frame while enabled on an active object;
//   (tasks)    resumable tasks advance between Update and LateUpdate;
//   LateUpdate every frame after every Update, while enabled on an active object.
class Behaviour : public Component {
 public:
  bool enabled = true;

  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

  bool HasStarted() const { return started_; }
  // Enabled, on an object that is active with all its ancestors.
  bool IsActiveAndEnabled() const;

  // Runs the task's first step at once; later steps run once per frame. The task ends with this
  // behaviour's scene object.
  void StartTask(Task task);

 private:
  friend class Runtime;
  bool started_ = false;
};

}  // namespace solar
