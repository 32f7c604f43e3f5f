#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/sphere_collider.h"

namespace solar {
namespace {

// Distance along a unit ray to where it enters the sphere; 0 when it starts inside.
std::optional<float> EnterSphere(const Ray& ray, Vec3 center, float radius) {
  const Vec3 toCenter = center - ray.origin;
  const float radiusSquared = radius * radius;
  if (toCenter.SqrLength() <= radiusSquared) return 0.0f;
  const float along = Dot(toCenter, ray.direction);
  if (along < 0.0f) return std::nullopt;  // outside and moving away
  const float missSquared = toCenter.SqrLength() - along * along;
  if (missSquared > radiusSquared) return std::nullopt;
  return along - std::sqrt(radiusSquared - missSquared);
}

// Slab test against an axis-aligned box; 0 when the ray starts inside.
std::optional<float> EnterBox(Vec3 origin, Vec3 direction, Vec3 low, Vec3 high) {
  float enter = 0.0f;
  float leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(direction[axis]) < 1e-12f) {
      // Parallel to this pair of faces: inside the slab or never.
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
      continue;
    }
    float t0 = (low[axis] - origin[axis]) / direction[axis];
    float t1 = (high[axis] - origin[axis]) / direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

std::optional<float> Enter(const Ray& ray, const SphereCollider& sphere) {
  const Transform& transform = sphere.GetTransform();
  const Vec3 scale = transform.WorldScale();
  const float size = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return EnterSphere(ray, transform.TransformPoint(sphere.center), sphere.radius * size);
}

// Works in the object's rotated frame with the box already scaled, so distances stay world
// distances and a zero scale needs no division.
std::optional<float> Enter(const Ray& ray, const BoxCollider& box) {
  const Transform& transform = box.GetTransform();
  const Quat toLocal = transform.Rotation().Inverse();
  const Vec3 origin = toLocal * (ray.origin - transform.Position());
  const Vec3 direction = toLocal * ray.direction;
  const Vec3 scale = transform.WorldScale();
  const Vec3 a = Scale(scale, box.center - box.size * 0.5f);
  const Vec3 b = Scale(scale, box.center + box.size * 0.5f);
  const Vec3 low(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  const Vec3 high(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  return EnterBox(origin, direction, low, high);
}

}  // namespace

std::optional<RaycastHit> Physics::RayCast(const Scene& scene, const Ray& ray, float maxDistance) {
  const Ray unit{ray.origin, Normalize(ray.direction)};
  if (unit.direction.SqrLength() == 0.0f || !(maxDistance >= 0.0f)) return std::nullopt;

  std::optional<RaycastHit> nearest;
  auto consider = [&](Component& collider, std::optional<float> distance) {
    if (!distance || *distance > maxDistance) return;
    // Strictly nearer: of two at the same distance the first in hierarchy order stays.
    if (nearest && *distance >= nearest->distance) return;
    nearest = RaycastHit{&collider, &collider.GetSceneObject(), nullptr, unit.GetPoint(*distance),
                         *distance};
  };
  scene.ForEachObject([&](SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
      if (!component->IsAlive()) continue;
      if (auto* sphere = dynamic_cast<SphereCollider*>(component.get())) {
        if (sphere->enabled) consider(*sphere, Enter(unit, *sphere));
      } else if (auto* box = dynamic_cast<BoxCollider*>(component.get())) {
        if (box->enabled) consider(*box, Enter(unit, *box));
      }
    }
  });
  if (nearest) nearest->body = nearest->object->GetComponentInParent<PhysicsBody>();
  return nearest;
}

}  // namespace solar
