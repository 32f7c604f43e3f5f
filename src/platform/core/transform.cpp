#include "platform/core/transform.h"

#include <algorithm>
#include <iterator>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace solar {
namespace {

// Component-wise division that leaves a component alone when its divisor is zero, so a
// collapsed ancestor does not turn the scale into infinities.
Vec3 DivideSafely(Vec3 value, Vec3 divisor) {
  return {divisor.x != 0.0f ? value.x / divisor.x : value.x,
          divisor.y != 0.0f ? value.y / divisor.y : value.y,
          divisor.z != 0.0f ? value.z / divisor.z : value.z};
}

}  // namespace

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  // Searched from the end: children are most often let go of last first (a field destroying
  // its thousands of asteroids), which makes each removal take constant time.
  siblings.erase(std::next(std::find(siblings.rbegin(), siblings.rend(), this)).base());
  ChildPlacementChanged();
  parent_ = nullptr;
}

void Transform::SetAsLastSibling() {
  if (parent_ == nullptr) {
    Scene& scene = GetScene();
    scene.RemoveRoot(GetSceneObject());
    scene.AddRoot(GetSceneObject());
    return;
  }
  std::vector<Transform*>& siblings = parent_->children_;
  std::erase(siblings, this);
  siblings.push_back(this);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a cycle

  const Vec3d position = PrecisePosition();
  const Quat rotation = Rotation();
  const Vec3 scale = WorldScale();

  Scene& scene = GetScene();
  if (parent_ != nullptr) {
    DetachFromParent();
  } else {
    scene.RemoveRoot(GetSceneObject());
  }
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(this);
    ChildPlacementChanged();
  } else {
    scene.AddRoot(GetSceneObject());
  }
  MarkWorldDirty();
  GetSceneObject().RefreshActiveInHierarchy();

  if (keepWorld) {
    SetLocalScale(parent != nullptr ? DivideSafely(scale, parent->WorldScale()) : scale);
    SetPrecisePositionAndRotation(position, rotation);
  }
}

void Transform::PlaceOnRead(TransformPlacer* placer) {
  if (placer != nullptr) {
    Settle();
  } else {
    placementDue_ = false;
  }
  placer_ = placer;
}

void Transform::PlacementDue() {
  if (placer_ == nullptr) return;
  placementDue_ = true;
  ChildPlacementChanged();
  MarkWorldDirty();
}

void Transform::SettleNow() const {
  // Cleared first: the placer sets the place through the setters, which settle too.
  placementDue_ = false;
  if (placer_ == nullptr) return;
  placing_ = true;
  // Reached through the readers, which are const; the transform itself is not.
  placer_->PlaceNow(const_cast<Transform&>(*this));
  placing_ = false;
}

void Transform::SetBound(Transform* anchor, float reach) {
  bound_.reach = reach;
  // Set every frame by what moves; the reference is taken anew only when it changes.
  if (bound_.anchor.Get() != anchor) {
    bound_.anchor = anchor;
    ++boundAnchors_;
  }
  if (anchor != nullptr && !(reach <= anchor->dependentReach_)) anchor->dependentReach_ = reach;
}

void Transform::DropBound() {
  bound_ = {};
  ++boundAnchors_;
}

void Transform::SetPreciseLocalPosition(Vec3d position) {
  Settle();
  MovedOutsideBound();
  localPosition_ = position;
  ChildPlacementChanged();
  MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat rotation) {
  Settle();
  localRotation_ = rotation;
  if (turning_) RestartTurn();
  MarkWorldDirty();
}

void Transform::TurnSteadily(Vec3 unitAxis, float degreesPerSecond, double since) {
  Settle();
  if (turning_) FollowTurn();
  if (parent_ != nullptr) ++parent_->childTurns_;
  if (degreesPerSecond == 0.0f || unitAxis == Vec3::Zero()) {
    turning_.reset();
    return;
  }
  if (!turning_) turning_ = std::make_unique<TurnState>();
  turning_->turn = SteadyTurn{localRotation_, unitAxis, degreesPerSecond, since};
  // Not followed yet: the first read works the rotation out.
  turning_->followedAt = Time::TimeSinceStart() - 1.0;
  MarkWorldDirty();
}

void Transform::FollowTurn() const {
  const double now = Time::TimeSinceStart();
  if (now == turning_->followedAt) return;
  turning_->followedAt = now;
  localRotation_ = turning_->turn.At(now);
  // Reached through the readers, which are const; the transform itself is not.
  const_cast<Transform*>(this)->MarkWorldDirty();
}

void Transform::RestartTurn() {
  const double now = Time::TimeSinceStart();
  turning_->turn.from = localRotation_;
  turning_->turn.since = now;
  turning_->followedAt = now;
  if (parent_ != nullptr) ++parent_->childTurns_;
}

void Transform::SetLocalScale(Vec3 scale) {
  Settle();
  MovedOutsideBound();
  localScale_ = scale;
  ChildPlacementChanged();
  MarkWorldDirty();
}

void Transform::MarkWorldAndBelowDirty() {
  worldDirty_ = true;
  if (!childMayBeClean_) return;
  childMayBeClean_ = false;
  for (Transform* child : children_) child->MarkWorldDirty();
}

void Transform::RecomputeWorld() const {
  if (parent_ == nullptr) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    parent_->UpdateWorld();
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    worldScale_ = Scale(parent_->worldScale_, localScale_);
    worldPosition_ = parent_->worldPosition_ +
                     parent_->worldRotation_ * Scale(parent_->worldScale_, localPosition_);
    parent_->childMayBeClean_ = true;
  }
  worldDirty_ = false;
}

void Transform::SetPrecisePosition(Vec3d position) {
  if (parent_ == nullptr) {
    SetPreciseLocalPosition(position);
  } else if (parent_->IsUnturnedAndUnscaled()) {
    // What the inverse transform gives under such a parent, without its arithmetic.
    SetPreciseLocalPosition(position - parent_->worldPosition_);
  } else {
    SetPreciseLocalPosition(parent_->InverseTransformPrecise(position));
  }
}

void Transform::SetRotation(Quat rotation) {
  if (parent_ == nullptr || parent_->IsUnturnedAndUnscaled()) {
    SetLocalRotation(rotation);
  } else {
    SetLocalRotation(parent_->Rotation().Inverse() * rotation);
  }
}

void Transform::SetPositionThenRotation(Vec3d position, Quat rotation) {
  SetPrecisePosition(position);
  SetRotation(rotation);
}

void Transform::RotateAroundPrecise(Vec3d point, Vec3 axis, float degrees) {
  const Vec3 unitAxis = axis.Normalized();
  if (unitAxis == Vec3::Zero()) return;
  const Quat turn = Quat::AngleAxis(degrees, unitAxis);
  SetPrecisePositionAndRotation(point + turn * (PrecisePosition() - point), turn * Rotation());
}

void Transform::LookAtPrecise(Vec3d target, Vec3 up) {
  // The difference in double, then rounded: a direction needs no more than float holds.
  const Vec3 forward = (target - PrecisePosition()).ToFloat();
  if (forward == Vec3::Zero()) return;
  SetRotation(Quat::LookRotation(forward, up));
}

void Transform::Rotate(Vec3 eulerDegrees, bool self) {
  const Quat turn = Quat::Euler(eulerDegrees);
  SetRotation(self ? Rotation() * turn : turn * Rotation());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  UpdateWorld();
  return (worldPosition_ + Vec3d(worldRotation_ * Scale(worldScale_, local))).ToFloat();
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return InverseTransformPrecise(Vec3d(world)).ToFloat();
}

Vec3d Transform::InverseTransformPrecise(Vec3d world) const {
  UpdateWorld();
  const Vec3d turned = worldRotation_.Inverse() * (world - worldPosition_);
  auto divide = [](double value, float divisor) {
    return divisor != 0.0f ? value / static_cast<double>(divisor) : value;
  };
  return {divide(turned.x, worldScale_.x), divide(turned.y, worldScale_.y),
          divide(turned.z, worldScale_.z)};
}

}  // namespace solar
