#include "platform/core/behaviour.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace solar {

void Behaviour::StartTask(Task task) {
  // A destroyed behaviour has no object left for the task to end with: the task never runs.
  if (!IsAlive()) return;
  GetRuntime().StartTask(std::move(task), Ref<Behaviour>(this));
}

}  // namespace solar
