#include "scenes/carousel_globes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace solar {
namespace {

// The planet's home inside its holder, and its scale when at rest there.
constexpr float kHomeDistance = 2.25f;
constexpr float kRestScale = 3.5f;

}  // namespace

void CarouselGlobes::LateUpdate() {
  const Camera* camera = Camera::Main(GetSceneObject().GetScene());
  const UiRect* window = viewport.Get();
  if (camera == nullptr || window == nullptr) return;
  const ScreenRect windowRect = window->ScreenRectangle();
  for (const Entry& entry : entries) {
    SceneObject* planet = entry.planet.Get();
    UiRect* item = entry.item.Get();
    if (item == nullptr || !entry.holder) continue;
    if (planet != nullptr && !planet->ActiveSelf()) item->GetSceneObject().SetActive(false);
    Place(entry, *camera, windowRect);
  }
}

void CarouselGlobes::Place(const Entry& entry, const Camera& camera, const ScreenRect& window) {
  SceneObject& holder = *entry.holder.Get();
  const UiRect& item = *entry.item.Get();
  if (!item.GetSceneObject().ActiveInHierarchy() || window.width == 0.0f) {
    holder.SetActive(false);
    return;
  }
  const ScreenRect rect = item.ScreenRectangle();
  const Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * centreHeight};
  // Items slide out of the window at its sides: shrink their planets over half an item.
  const float inside = std::min(centre.x - window.x, window.x + window.width - centre.x);
  const float t = std::clamp(inside / std::max(rect.width * 0.5f, 1.0f), 0.0f, 1.0f);
  const float shown = t * t * (3.0f - 2.0f * t);
  if (UiText* name = entry.name.Get()) name->color.a = shown;
  if (shown < 0.02f) {
    holder.SetActive(false);
    return;
  }
  holder.SetActive(true);

  const Transform& view = camera.GetSceneObject().GetTransform();
  const Vec3 forward = view.Forward();
  const Ray ray = camera.ScreenPointToRay(centre);
  const float along = std::max(Dot(ray.direction, forward), 1e-3f);
  const Vec3 point = ray.origin + ray.direction * (depth / along);
  // World units per pixel at that distance, from the vertical field of view.
  const float halfHeight = depth * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float unitsPerPixel = 2.0f * halfHeight / static_cast<float>(camera.PixelHeight());
  const float minSide = std::min(rect.width, rect.height);
  const float size = fill * minSide * unitsPerPixel * shown * entry.sizeFactor / kRestScale;

  Transform& transform = holder.GetTransform();
  transform.SetRotation(view.Rotation());
  transform.SetLocalScale({size, size, size});
  // The planet sits kHomeDistance holder units towards the camera: put the holder behind it.
  transform.SetPosition(point + forward * (kHomeDistance * size));
}

}  // namespace solar
