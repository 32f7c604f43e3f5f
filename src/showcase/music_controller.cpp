#include "showcase/music_controller.h"

#include "platform/core/scene.h"

namespace solar {

void MusicController::Start() {
  if (instance && instance.Get() != this) {
    GetSceneObject().GetScene().Destroy(GetSceneObject());
    return;
  }
  instance = this;
  GetSceneObject().SetSurvivesSceneLoad(true);
}

}  // namespace solar
