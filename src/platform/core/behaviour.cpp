#include "platform/core/behaviour.h"

#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace solar {

void Behaviour::StartTask(Task task) { GetRuntime().StartTask(std::move(task), Ref<Behaviour>(this)); }

}  // namespace solar
