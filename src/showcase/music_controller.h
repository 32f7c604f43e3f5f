#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace solar {

// Keeps one music object playing across scene loads: the first one created survives every
// load, and any later one (the next visit to its scene) is destroyed as soon as it starts. The
// sound itself is the object's AudioSource, added after this behaviour.
class MusicController : public Behaviour {
 public:
  void Start() override;

  // The living controller, or null.
  static MusicController* Instance() { return instance.Get(); }

 private:
  inline static Ref<MusicController> instance;
};

}  // namespace solar
