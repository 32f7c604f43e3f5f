/*
 * Reaches the transform, scene and runtime through the owning object, so owner_ must be set before
 * these calls.
 */
#include "platform/core/component.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace solar {

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}
Scene& Component::GetScene() const {
  return owner_->GetScene();
}
Runtime& Component::GetRuntime() const {
  return owner_->GetScene().GetRuntime();
}

}  // namespace solar
