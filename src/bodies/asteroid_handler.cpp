#include "bodies/asteroid_handler.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/quat.h"

namespace solar {

void AsteroidHandler::Start() {
  // One draw per axis, in x, y, z order.
  const auto x = static_cast<float>(Random::Range(-100, 100));
  const auto y = static_cast<float>(Random::Range(-100, 100));
  const auto z = static_cast<float>(Random::Range(-100, 100));
  MyRotate = Vec3(x, y, z);
}

void AsteroidHandler::Update() {
  // A turn about the asteroid's own axes follows its local rotation; composing it there gives
  // the same world orientation without a round trip through the parent's rotation.
  const float frameTime = Time::DeltaTime();
  if (frameTime != frameTurnTime ||
      !(MyRotate.x == frameTurnSpeed.x && MyRotate.y == frameTurnSpeed.y &&
        MyRotate.z == frameTurnSpeed.z)) {
    frameTurn = Quat::Euler(MyRotate * frameTime);
    frameTurnTime = frameTime;
    frameTurnSpeed = MyRotate;
  }
  Transform& transform = GetTransform();
  transform.SetLocalRotation(transform.LocalRotation() * frameTurn);
}

}  // namespace solar
