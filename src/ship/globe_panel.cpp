#include "ship/globe_panel.h"

#include <algorithm>
#include <utility>

#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_raw_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "ship/globe_camera.h"

namespace solar {
void GlobePanel::Init(SceneObject& target, Selected selected) {
  GlobeTarget = &target;
  _selected = std::move(selected);
  GlobeCamera* camera = target.GetComponent<GlobeCamera>();
  if (camera == nullptr) camera = &target.AddComponent<GlobeCamera>();
  gc = camera;
  camera->Init();
  camera->SetActive(true);
  SceneObject& tile = GetSceneObject();
  if (UiText* name = tile.GetComponentInChildren<UiText>(true)) name->SetText(target.Name());
  if (UiRawImage* picture = tile.GetComponentInChildren<UiRawImage>(true)) {
    camera->ShowIn(*picture);
  }
}

void GlobePanel::Remove() {
  if (GlobeCamera* camera = gc.Get()) camera->SetActive(false);
}

void GlobePanel::SelectGlobe() {
  if (_selected) _selected(GlobeTarget.Get());
}

void GlobePanel::LateUpdate() {
  if (GlobeCamera* camera = gc.Get()) camera->KeepDrawing(InSight());
}

bool GlobePanel::InSight() const {
  const UiRect* own = GetSceneObject().GetComponent<UiRect>();
  if (own == nullptr) return true;
  ScreenRect seen = own->ScreenRectangle();
  if (const Canvas* canvas = own->GetCanvas()) seen = seen.Intersection(canvas->ScreenRectangle());
  for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
    const UiRect* rect = t->GetSceneObject().GetComponent<UiRect>();
    if (rect != nullptr && rect->clipChildren) seen = seen.Intersection(rect->ScreenRectangle());
  }
  return seen.width > 0.0f && seen.height > 0.0f;
}

}  // namespace solar
