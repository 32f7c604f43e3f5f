#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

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

// Colliders that share a parent and are added one after another (the rocks of a field) are
// tested as a group first: in the parent's space they all lie in a thick ring about its y
// axis, and a ray that misses the ring misses every one of them. A group this small is
// cheaper to test one by one.
constexpr size_t kSmallestGroup = 32;

// Reach of a collider from its local position, in its parent's units.
float ReachInParent(const SphereCollider& sphere) {
  const Transform& t = sphere.GetTransform();
  const Vec3 scale = t.LocalScale();
  const float size = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return Scale(scale, sphere.center).Length() + sphere.radius * size;
}
float ReachInParent(const BoxCollider& box) {
  const Transform& t = box.GetTransform();
  const Vec3 scale = t.LocalScale();
  const Vec3 a = Scale(scale, box.center - box.size * 0.5f);
  const Vec3 b = Scale(scale, box.center + box.size * 0.5f);
  return std::max(a.Length(), b.Length());
}

// A ring about the y axis: radii from the axis and heights along it, parent units.
struct RingBound {
  double innerRadius = std::numeric_limits<double>::infinity();
  double outerRadius = 0.0;
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();

  void Add(Vec3 p, float reach) {
    const double axial = std::sqrt(double(p.x) * p.x + double(p.z) * p.z);
    innerRadius = std::min(innerRadius, std::max(axial - reach, 0.0));
    outerRadius = std::max(outerRadius, axial + reach);
    low = std::min(low, double(p.y) - reach);
    high = std::max(high, double(p.y) + reach);
  }

  // Where the ray from origin along direction (parent units; t counts directions) may first
  // be inside the ring, no later than it really is; nothing when it never is.
  std::optional<double> Entry(Vec3 origin, Vec3 direction) const {
    // The stretch of the ray inside the slab between the heights.
    double enter = 0.0;
    double leave = std::numeric_limits<double>::max();
    if (std::fabs(direction.y) < 1e-20) {
      if (origin.y < low || origin.y > high) return std::nullopt;
    } else {
      double t0 = (low - origin.y) / direction.y;
      double t1 = (high - origin.y) / direction.y;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return std::nullopt;
    }
    // Squared distance from the axis along the ray: a t^2 + b t + c, convex in t.
    const double a = double(direction.x) * direction.x + double(direction.z) * direction.z;
    const double b = 2.0 * (double(origin.x) * direction.x + double(origin.z) * direction.z);
    const double c = double(origin.x) * origin.x + double(origin.z) * origin.z;
    const double outer = outerRadius * outerRadius;
    const double inner = innerRadius * innerRadius;
    if (a == 0.0) {
      // Parallel to the axis: the distance never changes.
      if (c > outer || c < inner) return std::nullopt;
      return enter;
    }
    auto at = [&](double t) { return (a * t + b) * t + c; };
    const bool endless = leave >= std::numeric_limits<double>::max() / 2;
    const double nearest = std::clamp(-b / (2.0 * a), enter, leave);
    const double most =
        std::max(at(enter), endless ? std::numeric_limits<double>::infinity() : at(leave));
    if (at(nearest) > outer || most < inner) return std::nullopt;
    // The first moment the distance from the axis is within the radii, ignoring the slab.
    double radial = 0.0;
    if (c > outer) {
      const double d = b * b - 4.0 * a * (c - outer);
      radial = d > 0.0 ? (-b - std::sqrt(d)) / (2.0 * a) : 0.0;
    } else if (c < inner) {
      const double d = b * b - 4.0 * a * (c - inner);
      radial = d > 0.0 ? (-b + std::sqrt(d)) / (2.0 * a) : 0.0;
    }
    return std::max(enter, radial);
  }
};

// Keeps the nearest entry of the colliders it is shown.
class NearestHit {
 public:
  NearestHit(const Scene& scene, const Ray& unitRay, float maxDistance)
      : scene_(&scene), ray_(unitRay), maxDistance_(maxDistance) {}

  // Tests the colliders one by one, except groups under one parent, which wait for
  // VisitGroups.
  template <class Collider>
  void VisitAll(const std::vector<Collider*>& colliders) {
    size_t i = 0;
    while (i < colliders.size()) {
      const Transform* parent = colliders[i]->GetTransform().Parent();
      size_t end = i + 1;
      while (end < colliders.size() && colliders[end]->GetTransform().Parent() == parent) ++end;
      if (parent != nullptr && end - i >= kSmallestGroup) {
        groups_.push_back(
            [this, parent, &colliders, i, end] { VisitGroup(*parent, colliders, i, end); });
        i = end;
        continue;
      }
      for (; i < end; ++i) Visit(*colliders[i]);
    }
  }

  // The groups last: a ray that has already hit a body nearer than a group's ring skips it.
  void VisitGroups() {
    for (const auto& group : groups_) group();
    groups_.clear();
  }

  std::optional<RaycastHit> Take() {
    if (nearest_) nearest_->body = nearest_->object->GetComponentInParent<PhysicsBody>();
    return nearest_;
  }

 private:
  template <class Collider>
  void VisitGroup(const Transform& parent, const std::vector<Collider*>& colliders, size_t begin,
                  size_t end) {
    if (!parent.GetSceneObject().ActiveInHierarchy()) return;
    if (!MayHit(parent, colliders, begin, end)) return;
    for (size_t i = begin; i < end; ++i) Visit(*colliders[i]);
  }

  template <class Collider>
  bool MayHit(const Transform& parent, const std::vector<Collider*>& colliders, size_t begin,
              size_t end) const {
    // A collider stays round in the world whatever the parent's scale; in the parent's space
    // it then reaches further along the parent's shorter axes.
    const Vec3 scale = parent.WorldScale();
    const float shortest = std::min({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const float longest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (!(shortest > 0.0f)) return true;
    const float stretch = longest / shortest;
    RingBound bound;
    for (size_t i = begin; i < end; ++i) {
      const Transform& t = colliders[i]->GetTransform();
      bound.Add(t.LocalPosition(), ReachInParent(*colliders[i]) * stretch);
    }
    // The map into the parent's space keeps the ray's parameter: t is a world distance.
    const Vec3 origin = parent.InverseTransformPoint(ray_.origin);
    const Vec3 ahead = parent.InverseTransformPoint(ray_.origin + ray_.direction);
    const std::optional<double> entry = bound.Entry(origin, ahead - origin);
    if (!entry || *entry > maxDistance_) return false;
    return !nearest_ || *entry <= nearest_->distance;
  }

  template <class Collider>
  void Visit(const Collider& collider) {
    if (!collider.enabled || !collider.GetSceneObject().ActiveInHierarchy()) return;
    Consider(collider, Enter(ray_, collider));
  }

  void Consider(const Component& collider, std::optional<float> distance) {
    if (!distance || *distance > maxDistance_) return;
    // Of two at the same distance the first in hierarchy order stays.
    if (nearest_ && *distance > nearest_->distance) return;
    SceneObject& object = collider.GetSceneObject();
    if (nearest_ && *distance == nearest_->distance &&
        !scene_->HierarchyBefore(object, *nearest_->object)) {
      return;
    }
    nearest_ = RaycastHit{const_cast<Component*>(&collider), &object, nullptr,
                          ray_.GetPoint(*distance), *distance};
  }

  const Scene* scene_;
  Ray ray_;
  float maxDistance_;
  std::optional<RaycastHit> nearest_;
  std::vector<std::function<void()>> groups_;
};

}  // namespace

std::optional<RaycastHit> Physics::RayCast(const Scene& scene, const Ray& ray, float maxDistance) {
  const Ray unit{ray.origin, Normalize(ray.direction)};
  if (unit.direction.SqrLength() == 0.0f || !(maxDistance >= 0.0f)) return std::nullopt;
  NearestHit search(scene, unit, maxDistance);
  search.VisitAll(scene.All<SphereCollider>());
  search.VisitAll(scene.All<BoxCollider>());
  search.VisitGroups();
  return search.Take();
}

}  // namespace solar
