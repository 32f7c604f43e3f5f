#include "showcase/planet_set.h"

#include "platform/app/preferences.h"
#include "showcase/primary_pointer.h"

namespace solar {

void PlanetSet::Update() {
  if (!PrimaryPointer::Released() || Preferences::GetInt("planet_keep") != 2) return;
  if (Preferences::GetString("planet_name") != GetSceneObject().Name()) return;
  GetSceneObject().GetTransform().SetLocalPosition({0.0f, 0.0f, -2.25f});
}

}  // namespace solar
