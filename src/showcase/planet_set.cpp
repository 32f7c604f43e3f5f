#include "showcase/planet_set.h"

#include "platform/app/preferences.h"
#include "platform/input/input.h"

namespace solar {

void PlanetSet::Update() {
  if (!Input::GetMouseButtonUp(0) || Preferences::GetInt("planet_keep") != 2) return;
  if (Preferences::GetString("planet_name") != GetSceneObject().Name()) return;
  GetSceneObject().GetTransform().SetLocalPosition({0.0f, 0.0f, -2.25f});
}

}  // namespace solar
