#include "showcase/rotator.h"

#include "platform/core/time.h"

namespace solar {

void Rotator::Update() {
  GetSceneObject().GetTransform().Rotate({0.0f, rotationSpeed * Time::DeltaTime(), 0.0f}, true);
}

}  // namespace solar
