#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/steady_turn.h"
#include "platform/core/transform_placer.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/math/vec3d.h"

namespace solar {

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are cached and recomputed only after something at or above the object changed.
// Scale composes component by component (no shear), so the world scale is the product of the
// local scales up the chain. Positions are held in double, so that an object thousands of
// millions of units from the origin, or under a parent that far, keeps its place to the metre;
// the float accessors round the double values (exact near the origin, where the view is).
class Transform final : public Component {
 public:
  Transform* Parent() const { return parent_; }
  const std::vector<Transform*>& Children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;
  // Changes whenever a child joins or leaves this object, is switched on or off, or its local
  // position or scale changes (not its rotation): what an index of the children's places must
  // be rebuilt after.
  uint64_t ChildPlacement() const { return childPlacement_; }

  // Moves the object under a new parent (none: the scene's roots), at the end of its children.
  // With keepWorld the world position, rotation and scale stay as they were.
  void SetParent(Transform* parent, bool keepWorld = true);
  // Moves the object to the end of its siblings (drawn last, so on top, in a user interface).
  void SetAsLastSibling();

  Vec3 LocalPosition() const { return PreciseLocalPosition().ToFloat(); }
  Vec3d PreciseLocalPosition() const {
    Settle();
    return localPosition_;
  }
  Quat LocalRotation() const {
    Settle();
    if (turning_) FollowTurn();
    return localRotation_;
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 position) { SetPreciseLocalPosition(Vec3d(position)); }
  void SetPreciseLocalPosition(Vec3d position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);

  // From now on the local rotation turns steadily about the object's own unit axis, on from the
  // rotation it has now as if it had started at `since` (seconds on the frame clock). Worked out
  // only when read, so thousands of tumbling rocks cost nothing while nothing looks at them. A
  // rotation set while it turns is where it turns on from; a speed of 0 stops it. What hangs
  // under a turning object follows the turn once the object itself has been read.
  void TurnSteadily(Vec3 unitAxis, float degreesPerSecond, double since);
  // From now on the placer works out the local place and turn whenever they are read after
  // PlacementDue(); null places nothing (what is due then stays as it stands).
  void PlaceOnRead(TransformPlacer* placer);
  // The place and turn have moved on: the placer works them out at their next read, once,
  // and what hangs below follows. Every setter first settles what is due, so that a place set
  // after this call stands as it would after a placement made at once.
  void PlacementDue();
  bool IsPlacementDue() const { return placementDue_; }
  // Has the placer work out a due place and turn now.
  void Settle() const {
    if (placementDue_) SettleNow();
  }

  // Where the object can be, given without working out a due place: all of it, what it draws
  // and what it collides with, within reach (world units) of the anchor's place. What culls by
  // place (a view, a ray) tests this first and leaves the object unplaced when it fails. It
  // holds while the placer alone moves the object: a place or scale set otherwise drops it.
  // None once the anchor is destroyed.
  struct Bound {
    Ref<Transform> anchor;
    float reach = 0.0f;
  };
  void SetBound(Transform* anchor, float reach);
  const Bound& GetBound() const { return bound_; }
  // The largest reach a transform bound about this one has asked for: all of them lie within
  // it of this one's place. It only grows.
  float DependentReach() const { return dependentReach_; }
  // Changes whenever a transform is bound about another anchor, or its bound is dropped: what
  // a grouping of objects by their anchors must be made again after.
  static uint64_t BoundAnchors() { return boundAnchors_; }
  // The world scale without working out a due place: placing never changes a scale.
  Vec3 WorldScaleUnplaced() const {
    if (!placementDue_) return WorldScale();
    return parent_ != nullptr ? Scale(parent_->WorldScale(), localScale_) : localScale_;
  }

  // The steady turn, or null.
  const SteadyTurn* Turning() const { return turning_ ? &turning_->turn : nullptr; }
  // Changes whenever a child starts or stops turning steadily or a turning child's rotation is
  // set: what a copy of the children's turns must be taken again after.
  uint64_t ChildTurns() const { return childTurns_; }

  Vec3 Position() const { return PrecisePosition().ToFloat(); }
  // The world position unrounded: what differences between far objects must be taken of.
  Vec3d PrecisePosition() const {
    UpdateWorld();
    return worldPosition_;
  }
  Quat Rotation() const {
    UpdateWorld();
    return worldRotation_;
  }
  // The product of the local scales of this object and its ancestors.
  Vec3 WorldScale() const {
    UpdateWorld();
    return worldScale_;
  }
  // The largest component of the world scale.
  float Size() const { return WorldScale().MaxComponent(); }
  void SetPosition(Vec3 position) { SetPrecisePosition(Vec3d(position)); }
  void SetPrecisePosition(Vec3d position);
  void SetRotation(Quat rotation);
  void SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPrecisePositionAndRotation(Vec3d(position), rotation);
  }
  void SetPrecisePositionAndRotation(Vec3d position, Quat rotation);

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  // Moves the position p to point + q(p - point) and turns the rotation r to q·r, q being the
  // rotation by degrees about the normalised axis. A zero axis changes nothing.
  void RotateAround(Vec3 point, Vec3 axis, float degrees) {
    RotateAroundPrecise(Vec3d(point), axis, degrees);
  }
  void RotateAroundPrecise(Vec3d point, Vec3 axis, float degrees);
  // Turns the object so that its forward axis points at target, its up axis towards up.
  void LookAt(Vec3 target, Vec3 up = Vec3::Up()) { LookAtPrecise(Vec3d(target), up); }
  void LookAtPrecise(Vec3d target, Vec3 up = Vec3::Up());
  // Applies Euler angles (degrees) about the object's own axes (self) or the world's.
  void Rotate(Vec3 eulerDegrees, bool self = true);

  // Maps a point from this object's space to the world and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3d InverseTransformPrecise(Vec3d world) const;

 private:
  friend class SceneObject;
  friend class Scene;

  // Inline checks first: the world values are read and invalidated for every body every
  // frame, and most of these calls find nothing to do.
  void MarkWorldDirty() {
    // A dirty transform's descendants are dirty too, so the walk can stop there.
    if (!worldDirty_) MarkWorldAndBelowDirty();
  }
  void MarkWorldAndBelowDirty();
  // The world rotation is the identity and the world scale one, exactly.
  bool IsUnturnedAndUnscaled() const {
    UpdateWorld();
    const Quat& r = worldRotation_;
    const Vec3& s = worldScale_;
    return r.x == 0.0f && r.y == 0.0f && r.z == 0.0f && r.w == 1.0f && s.x == 1.0f && s.y == 1.0f &&
           s.z == 1.0f;
  }
  void UpdateWorld() const {
    Settle();
    if (turning_) FollowTurn();
    if (worldDirty_) RecomputeWorld();
  }
  void SettleNow() const;
  // A place or scale set by anything but the placer.
  void MovedOutsideBound() {
    if (!placing_ && bound_.anchor.Get() != nullptr) DropBound();
  }
  void DropBound();
  // Brings the local rotation to the steady turn's at the frame clock's time.
  void FollowTurn() const;
  // The rotation just set is where the steady turn goes on from.
  void RestartTurn();
  void RecomputeWorld() const;
  void DetachFromParent();
  void SetPositionThenRotation(Vec3d position, Quat rotation);
  void ChildPlacementChanged() {
    if (parent_ != nullptr) ++parent_->childPlacement_;
  }

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  struct TurnState {
    SteadyTurn turn;
    double followedAt = 0.0;  // the clock's time localRotation_ was worked out for
  };

  Vec3d localPosition_;
  // Worked out from turning_ when it is read, if there is one.
  mutable Quat localRotation_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  uint64_t childPlacement_ = 0;
  uint64_t childTurns_ = 0;
  std::unique_ptr<TurnState> turning_;
  TransformPlacer* placer_ = nullptr;
  Bound bound_;
  float dependentReach_ = 0.0f;
  inline static uint64_t boundAnchors_ = 0;
  mutable bool placementDue_ = false;
  // The placer is at work: what it sets keeps the bound.
  mutable bool placing_ = false;

  mutable bool worldDirty_ = true;
  // Whether a child may have clean world values: false once all of them are known dirty, so
  // that a field's hundred thousand rocks, read by nothing, are not walked every frame it turns.
  mutable bool childMayBeClean_ = true;
  mutable Vec3d worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldScale_{1.0f, 1.0f, 1.0f};
};

// Inline: every body writes its transform once a frame, and passed to a call, a vector and a
// quaternion go through memory in pieces that are slow to read back whole.
inline void Transform::SetPrecisePositionAndRotation(Vec3d position, Quat rotation) {
  Settle();
  MovedOutsideBound();
  if (parent_ == nullptr || !parent_->IsUnturnedAndUnscaled()) {
    SetPositionThenRotation(position, rotation);
    return;
  }
  const Vec3d parentPosition = parent_->worldPosition_;
  const Vec3d local = position - parentPosition;
  // Component by component: copied whole, the vector goes through the stack in pieces that
  // cannot be read back at once.
  localPosition_.x = local.x;
  localPosition_.y = local.y;
  localPosition_.z = local.z;
  localRotation_ = rotation;
  if (turning_) RestartTurn();
  ++parent_->childPlacement_;
  // This transform's world values are set below; only what hangs under it goes out of date.
  if (childMayBeClean_) {
    childMayBeClean_ = false;
    for (Transform* child : children_) child->MarkWorldDirty();
  }
  // Such a parent neither turns nor scales what hangs below it, so the world values follow at
  // once: the general products of UpdateWorld would give them unchanged (up to the sign of a
  // zero). Whatever reads them this frame, the renderer or an orbiting moon, finds them ready.
  worldPosition_.x = parentPosition.x + local.x;
  worldPosition_.y = parentPosition.y + local.y;
  worldPosition_.z = parentPosition.z + local.z;
  worldRotation_ = rotation;
  worldScale_ = localScale_;
  worldDirty_ = false;
  parent_->childMayBeClean_ = true;
}

}  // namespace solar
