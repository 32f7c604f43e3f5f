#include "platform/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/reach_tree.h"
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
  // From the closest point itself: the difference of two squared lengths loses the miss to
  // rounding far from the sphere, where a ray a few percent of a radius off would hit.
  const float missSquared = (toCenter - ray.direction * along).SqrLength();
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

// Distance along a unit ray to where it enters the ellipsoid of these semi-axes (all above 0)
// about the origin, the ray given in the ellipsoid's own axes; 0 when it starts inside.
std::optional<float> EnterEllipsoid(Vec3 origin, Vec3 direction, Vec3 semiAxes) {
  // In the space where the ellipsoid is the unit sphere, t still counts world distance.
  const Vec3 o(origin.x / semiAxes.x, origin.y / semiAxes.y, origin.z / semiAxes.z);
  const Vec3 d(direction.x / semiAxes.x, direction.y / semiAxes.y, direction.z / semiAxes.z);
  const float c = o.SqrLength() - 1.0f;
  if (c <= 0.0f) return 0.0f;
  const float b = Dot(o, d);
  if (b >= 0.0f) return std::nullopt;  // outside and moving away
  const float a = d.SqrLength();
  const float discriminant = b * b - a * c;
  if (discriminant < 0.0f) return std::nullopt;
  return (-b - std::sqrt(discriminant)) / a;
}

// A sphere collider that follows an uneven scale (a flattened planet) is the ellipsoid that
// scale makes of it, as the body's mesh is.
std::optional<float> Enter(const Ray& ray, const SphereCollider& sphere) {
  const Transform& transform = sphere.GetTransform();
  const Vec3 scale = transform.WorldScale();
  const Vec3 axes(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
  const float size = std::max({axes.x, axes.y, axes.z});
  const Vec3 centre = transform.TransformPoint(sphere.center);
  const float least = std::min({axes.x, axes.y, axes.z});
  if (!sphere.ellipsoid || least >= size * (1.0f - 1e-6f) || least <= 0.0f) {
    return EnterSphere(ray, centre, sphere.radius * size);
  }
  const Quat toLocal = transform.Rotation().Inverse();
  return EnterEllipsoid(toLocal * (ray.origin - centre), toLocal * ray.direction,
                        axes * sphere.radius);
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

// Colliders under a parent (the rocks of a field, the planets round the root) are first
// measured against the ray in the parent's space with a few operations each, in the same pass
// that finds their parents; only those the ray passes close by get the full test in the world.
// Rounding in the map into the parent's space, as a part of the lengths involved: far more
// than float rounding could add up to, far less than would let many more rocks through.
constexpr float kMappingSlack = 1e-5f;

// Reach of a collider from its local position, in its parent's units.
float ReachInParent(const SphereCollider& sphere) {
  // Through the object, whose transform getter is inline: asked for every collider of a group.
  const Transform& t = sphere.GetSceneObject().GetTransform();
  const Vec3 scale = t.LocalScale();
  const float size = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  // Rocks sit at their centres: spare them the square root.
  const float offset = sphere.center == Vec3::Zero() ? 0.0f : Scale(scale, sphere.center).Length();
  return offset + sphere.radius * size;
}
float ReachInParent(const BoxCollider& box) {
  const Transform& t = box.GetTransform();
  const Vec3 scale = t.LocalScale();
  const Vec3 a = Scale(scale, box.center - box.size * 0.5f);
  const Vec3 b = Scale(scale, box.center + box.size * 0.5f);
  // The farthest corner takes, on each axis, the farther of the two faces.
  return Vec3(std::max(std::fabs(a.x), std::fabs(b.x)), std::max(std::fabs(a.y), std::fabs(b.y)),
              std::max(std::fabs(a.z), std::fabs(b.z)))
      .Length();
}

// Rounding of the tests in the world's float, as a part of the lengths involved: a collider
// whose bound the ray misses by less is measured after all.
constexpr double kBoundSlack = 1e-4;

// Whether a collider whose place is not worked out yet is out of the ray's way wherever its
// bound lets it be: then it is passed over unplaced. False for a placed one.
template <class Collider>
bool BoundMisses(const Ray& unitRay, const Collider& collider) {
  const Transform& transform = collider.GetSceneObject().GetTransform();
  if (!transform.IsPlacementDue()) return false;
  const Transform::Bound& bound = transform.GetBound();
  const Transform* anchor = bound.anchor.Get();
  if (anchor == nullptr) return false;
  const Vec3d to = anchor->PrecisePosition() - Vec3d(unitRay.origin);
  const Vec3d direction(unitRay.direction);
  const double along = std::max(to.Dot(direction), 0.0);
  const double miss = (to - direction * along).Length();
  // The bound's reach holds the collider.
  const double reach = bound.reach;
  return miss > reach + kBoundSlack * (to.Length() + reach);
}

// Colliders under one parent, in the order the scene lists them, with a tree of their places
// in the parent's space once there are enough of them to be worth one.
template <class Collider>
struct ColliderGroup {
  const Transform* parent = nullptr;
  // Reads as none once the parent is destroyed (its children may have been moved away first).
  Ref<Transform> alive;
  std::vector<const Collider*> members;
  // The parent's ChildPlacement() the tree was built at, and the one the last cast found.
  uint64_t placement = 0;
  uint64_t seenPlacement = 0;
  bool built = false;
  ReachTree tree;
  // Members that were under another parent when the tree was built: the tree does not know
  // where they are, so each cast measures them on their own.
  std::vector<uint32_t> strays;
};

// Groups under one parent smaller than this are tested one by one, as colliders without a
// parent always are: a tree would not pay for itself, and such colliders (planets, the
// showcase's hit areas) are the ones whose shapes change from frame to frame.
constexpr std::size_t kIndexedGroup = 128;

// The scene's colliders of one kind split into large groups, each with its tree, and the rest.
// Worked out again when a collider of the kind is added or destroyed or a group's parent
// gains, loses or moves a child; a group's tree only when its own parent's children moved.
// A collider's centre, radius or size is read into the tree when it is built: large groups
// are a field's rocks, whose shapes are set when they are dressed, as they are added.
template <class Collider>
class ColliderIndex {
 public:
  // Kept for the few scenes last cast in (a test's reference scene beside its own): a
  // scene's index is not rebuilt because a ray was cast in another.
  static ColliderIndex& Of(const Scene& scene) {
    thread_local std::array<ColliderIndex, kScenesKept> kept;
    thread_local uint64_t uses = 0;
    ColliderIndex* chosen = &kept[0];
    for (ColliderIndex& index : kept) {
      if (index.scene_ == &scene) {
        chosen = &index;
        break;
      }
      if (index.lastUse_ < chosen->lastUse_) chosen = &index;
    }
    // A scene made where a destroyed one was gets lists of new stamps: nothing of the old
    // scene's index is read before it is worked out again.
    chosen->scene_ = &scene;
    chosen->lastUse_ = ++uses;
    chosen->Refresh(scene);
    return *chosen;
  }

  const std::vector<const Collider*>& Loose() const { return loose_; }
  std::vector<ColliderGroup<Collider>>& Groups() { return groups_; }

  // The group's tree, built again if the parent's children moved since; none while they keep
  // moving from one cast to the next (bodies round the root move every frame), since a tree
  // built for one ray costs more than measuring the ray against every member.
  static const ReachTree* TreeOf(ColliderGroup<Collider>& group) {
    const uint64_t placement = group.parent->ChildPlacement();
    const bool current = group.built && group.placement == placement;
    if (!current && group.seenPlacement != placement) {
      group.seenPlacement = placement;
      return nullptr;
    }
    if (!current) {
      std::vector<Vec3> centres;
      std::vector<float> reaches;
      centres.reserve(group.members.size());
      reaches.reserve(group.members.size());
      group.strays.clear();
      for (const Collider* collider : group.members) {
        if (collider->GetTransform().Parent() != group.parent)
          group.strays.push_back(static_cast<uint32_t>(centres.size()));
        centres.push_back(collider->GetTransform().LocalPosition());
        reaches.push_back(ReachInParent(*collider));
      }
      group.tree.Build(centres, reaches);
      group.placement = placement;
      group.built = true;
    }
    return &group.tree;
  }

 private:
  void Refresh(const Scene& scene) {
    const uint64_t stamp = scene.TrackedStamp<Collider>();
    if (stamp == stamp_ && GroupsStillHold()) return;
    stamp_ = stamp;
    Split(scene.All<Collider>());
  }

  // Whether every group's parent is there with as many children as when the groups were
  // made. Children that only moved need at most the tree again. One that left as another
  // joined keeps the count: a member found under another parent is measured in the world
  // (see NearestHit::VisitMember; a group under an inactive parent is passed over whole, so
  // such a member is missed until the groups are made again), and one that joined is listed
  // only once the groups are made again, when a collider is added or destroyed or a count
  // changes.
  bool GroupsStillHold() const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (groups_[i].alive.Get() == nullptr ||
          groups_[i].parent->Children().size() != splitChildCounts_[i]) {
        return false;
      }
    }
    return true;
  }

  void Split(const std::vector<Collider*>& colliders) {
    groups_.clear();
    loose_.clear();
    splitChildCounts_.clear();
    std::unordered_map<const Transform*, std::size_t> counts;
    for (const Collider* collider : colliders) {
      if (const Transform* parent = collider->GetTransform().Parent()) ++counts[parent];
    }
    std::unordered_map<const Transform*, std::size_t> groupOf;
    for (const Collider* collider : colliders) {
      const Transform* parent = collider->GetTransform().Parent();
      if (parent == nullptr || counts[parent] < kIndexedGroup) {
        loose_.push_back(collider);
        continue;
      }
      auto [entry, added] = groupOf.try_emplace(parent, groups_.size());
      if (added) {
        groups_.emplace_back();
        groups_.back().parent = parent;
        groups_.back().alive = const_cast<Transform*>(parent);
        splitChildCounts_.push_back(parent->Children().size());
      }
      groups_[entry->second].members.push_back(collider);
    }
  }

  static constexpr std::size_t kScenesKept = 4;

  const Scene* scene_ = nullptr;
  uint64_t lastUse_ = 0;
  uint64_t stamp_ = 0;
  std::vector<const Collider*> loose_;
  std::vector<ColliderGroup<Collider>> groups_;
  std::vector<std::size_t> splitChildCounts_;
};

// The ray in a parent's space: t still counts world distance along it.
struct RayInParent {
  Vec3 origin;
  Vec3 direction;  // parent units per world unit
  float sqrSpeed = 0.0f;
  // The slack every closeness test gets: how far off the mapped origin may be.
  float slack = 0.0f;

  // Whether the ray passes within reach of the point (both parent units), give or take the
  // rounding of the mapping.
  bool PassesNear(Vec3 point, float reach) const {
    const Vec3 to = point - origin;
    const float along = std::max(Dot(to, direction) / sqrSpeed, 0.0f);
    // The largest component stands in for the length, within a factor of two.
    const float far = std::max({std::fabs(to.x), std::fabs(to.y), std::fabs(to.z)});
    const float allowed = reach * (1.0f + kMappingSlack) + slack + 2.0f * kMappingSlack * far;
    return (to - direction * along).SqrLength() <= allowed * allowed;
  }
};

// Colliders and their objects lie all over the heap, and between frames the drawing pushes
// them out of the caches: asking for them a few colliders ahead keeps the pass from waiting on
// memory at every collider. A hint only: it changes no result.
constexpr size_t kAhead = 8;

template <class Collider>
void Prefetch(const std::vector<Collider*>& colliders, size_t i) {
  if (i + 2 * kAhead < colliders.size()) __builtin_prefetch(colliders[i + 2 * kAhead]);
  if (i + kAhead < colliders.size()) {
    __builtin_prefetch(&colliders[i + kAhead]->GetSceneObject().GetTransform());
  }
}

// Keeps the nearest entry of the colliders it is shown.
class NearestHit {
 public:
  NearestHit(const Scene& scene, const Ray& unitRay, float maxDistance)
      : scene_(&scene), ray_(unitRay), maxDistance_(maxDistance) {}

  // Every collider of a kind: the large groups through their trees, the rest one by one.
  template <class Collider>
  void VisitIndexed() {
    ColliderIndex<Collider>& index = ColliderIndex<Collider>::Of(*scene_);
    VisitAll(index.Loose());
    for (ColliderGroup<Collider>& group : index.Groups()) VisitGroup(group);
  }

  // One pass over the colliders of a kind, in the order the scene lists them, which keeps
  // the colliders under one parent together (a field's rocks are added one after another).
  template <class Collider>
  void VisitAll(const std::vector<const Collider*>& colliders) {
    const Transform* parent = nullptr;
    ParentSpace space;
    for (size_t i = 0; i < colliders.size(); ++i) {
      Prefetch(colliders, i);
      const Collider* collider = colliders[i];
      if (BoundMisses(ray_, *collider)) continue;
      const Transform& transform = collider->GetSceneObject().GetTransform();
      const Transform* next = transform.Parent();
      if (next == nullptr) {
        Visit(*collider);
        continue;
      }
      if (next != parent) {
        parent = next;
        space = SpaceOf(*parent);
      }
      // Under an inactive parent nothing is active.
      if (!space.active) continue;
      if (!space.usable || space.ray.PassesNear(transform.LocalPosition(),
                                                ReachInParent(*collider) * space.stretch)) {
        Visit(*collider);
      }
    }
  }

  // The colliders of one large group: only those near the ray in the group's tree are
  // measured as VisitAll would measure them.
  template <class Collider>
  void VisitGroup(ColliderGroup<Collider>& group) {
    const ParentSpace space = SpaceOf(*group.parent);
    if (!space.active) return;
    if (!space.usable) {
      for (const Collider* collider : group.members) Visit(*collider);
      return;
    }
    const ReachTree* indexed = ColliderIndex<Collider>::TreeOf(group);
    if (indexed == nullptr) {
      for (size_t i = 0; i < group.members.size(); ++i) {
        Prefetch(group.members, i);
        VisitMember(group, space, *group.members[i]);
      }
      return;
    }
    for (uint32_t stray : group.strays) Visit(*group.members[stray]);
    const ReachTree& tree = *indexed;
    const RayInParent& ray = space.ray;
    // Covers what PassesNear allows any member beyond its reach: the stretch and rounding of
    // the largest reach, the slack, and twice the allowance for the distance from the origin.
    const float far =
        std::max({std::fabs(ray.origin.x), std::fabs(ray.origin.y), std::fabs(ray.origin.z)}) +
        tree.LargestCoordinate();
    const float margin = tree.LargestReach() * (space.stretch * (1.0f + kMappingSlack) - 1.0f) +
                         ray.slack + 4.0f * kMappingSlack * far;
    tree.ForEachNear(ray.origin, ray.direction, margin,
                     [&](uint32_t i) { VisitMember(group, space, *group.members[i]); });
  }

  std::optional<RaycastHit> Take() {
    if (nearest_) nearest_->body = nearest_->object->GetComponentInParent<PhysicsBody>();
    return nearest_;
  }

 private:
  struct ParentSpace;

  // One member of a group: measured in the group's space as VisitAll would, or in the world
  // when it has moved to another parent since the groups were made.
  template <class Collider>
  void VisitMember(const ColliderGroup<Collider>& group, const ParentSpace& space,
                   const Collider& collider) {
    if (BoundMisses(ray_, collider)) return;
    const Transform& transform = collider.GetSceneObject().GetTransform();
    if (transform.Parent() != group.parent) {
      Visit(collider);
    } else if (space.ray.PassesNear(transform.LocalPosition(),
                                    ReachInParent(collider) * space.stretch)) {
      Visit(collider);
    }
  }

  // What the pass needs of the parent of the colliders at hand.
  struct ParentSpace {
    bool active = false;
    // False where the parent's scale leaves no space to measure in: test each in the world.
    bool usable = false;
    // A collider stays round in the world whatever the parent's scale; in the parent's space
    // it then reaches further along the parent's shorter axes, by this much at most.
    float stretch = 1.0f;
    RayInParent ray;
  };

  ParentSpace SpaceOf(const Transform& parent) const {
    ParentSpace space;
    space.active = parent.GetSceneObject().ActiveInHierarchy();
    if (!space.active) return space;
    const Vec3 scale = parent.WorldScale();
    const float shortest = std::min({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const float longest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (!(shortest > 0.0f) || !std::isfinite(longest)) return space;
    space.stretch = longest / shortest;
    space.ray = MapInto(parent, shortest);
    space.usable = space.ray.sqrSpeed > 0.0f && std::isfinite(space.ray.sqrSpeed) &&
                   std::isfinite(space.ray.slack);
    return space;
  }

  RayInParent MapInto(const Transform& parent, float shortestScale) const {
    RayInParent local;
    local.origin = parent.InverseTransformPoint(ray_.origin);
    // Turned and scaled rather than the difference of two mapped points, which would lose the
    // direction's precision far from the world's origin.
    const Vec3 scale = parent.WorldScale();
    const Vec3 turned = parent.Rotation().Inverse() * ray_.direction;
    local.direction = {turned.x / scale.x, turned.y / scale.y, turned.z / scale.z};
    local.sqrSpeed = local.direction.SqrLength();
    local.slack =
        kMappingSlack * ((ray_.origin.Length() + parent.Position().Length()) / shortestScale +
                         local.origin.Length());
    return local;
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
};

}  // namespace

std::optional<RaycastHit> Physics::RayCast(const Scene& scene, const Ray& ray, float maxDistance) {
  const Ray unit{ray.origin, Normalize(ray.direction)};
  if (unit.direction.SqrLength() == 0.0f || !(maxDistance >= 0.0f)) return std::nullopt;
  NearestHit search(scene, unit, maxDistance);
  search.VisitIndexed<SphereCollider>();
  search.VisitIndexed<BoxCollider>();
  return search.Take();
}

}  // namespace solar
