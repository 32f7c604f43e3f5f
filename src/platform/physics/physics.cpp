#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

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

// Walks the scene in hierarchy order and keeps the nearest entry; an inactive object hides
// its whole subtree, so it is not descended into.
class NearestHit {
 public:
  NearestHit(const Ray& unitRay, float maxDistance) : ray_(unitRay), maxDistance_(maxDistance) {}

  void Visit(SceneObject& object) {
    if (!object.ActiveSelf()) return;
    for (const auto& component : object.Components()) {
      // Exact types: far cheaper than a cast per component, and colliders are not derived from.
      const std::type_info& type = typeid(*component);
      if (type == typeid(SphereCollider)) {
        const auto& sphere = static_cast<const SphereCollider&>(*component);
        if (sphere.enabled && sphere.IsAlive()) Consider(*component, Enter(ray_, sphere));
      } else if (type == typeid(BoxCollider)) {
        const auto& box = static_cast<const BoxCollider&>(*component);
        if (box.enabled && box.IsAlive()) Consider(*component, Enter(ray_, box));
      }
    }
    for (Transform* child : object.GetTransform().Children()) Visit(child->GetSceneObject());
  }

  std::optional<RaycastHit> Take() {
    if (nearest_) nearest_->body = nearest_->object->GetComponentInParent<PhysicsBody>();
    return nearest_;
  }

 private:
  void Consider(Component& collider, std::optional<float> distance) {
    if (!distance || *distance > maxDistance_) return;
    // Strictly nearer: of two at the same distance the first in hierarchy order stays.
    if (nearest_ && *distance >= nearest_->distance) return;
    nearest_ = RaycastHit{&collider, &collider.GetSceneObject(), nullptr, ray_.GetPoint(*distance),
                          *distance};
  }

  Ray ray_;
  float maxDistance_;
  std::optional<RaycastHit> nearest_;
};

}  // namespace

std::optional<RaycastHit> Physics::RayCast(const Scene& scene, const Ray& ray, float maxDistance) {
  const Ray unit{ray.origin, Normalize(ray.direction)};
  if (unit.direction.SqrLength() == 0.0f || !(maxDistance >= 0.0f)) return std::nullopt;
  NearestHit search(unit, maxDistance);
  for (SceneObject* root : scene.Roots()) search.Visit(*root);
  return search.Take();
}

}  // namespace solar
