#include "scenes/registry_bodies.h"

#include "bodies/planet_handler.h"
#include "platform/core/scene_object.h"

#include <utility>

namespace solar {

bool RegistryBodies::Follow(const SolarSystemHandler& root,
                            std::vector<Ref<PlanetHandler>>* previous) {
  const std::shared_ptr<TargetMap>& targets = root.Targets;
  // A rebuild that kept the map in place still asks for a fresh reading: the objects are the
  // ones listed, but what they carry is read again, as from a new map.
  if (map_ == targets && bodies_.size() <= targets->Size() && changes_ != root.TargetsChanged) {
    changes_ = root.TargetsChanged;
    // The same map, grown or not: its entries name the same objects, and what those carry is
    // read again. Only a body that changed makes the callers match up what they keep.
    if (!SameBodiesAsListed()) return Reread(targets, root, previous);
  }
  const bool anew = map_ != targets || bodies_.size() > targets->Size();
  if (anew) return Reread(targets, root, previous);
  ReadOn(*targets);
  return false;
}

bool RegistryBodies::Reread(const std::shared_ptr<TargetMap>& targets,
                            const SolarSystemHandler& root,
                            std::vector<Ref<PlanetHandler>>* previous) {
  if (previous != nullptr) *previous = std::move(bodies_);
  bodies_.clear();
  lifelines_.clear();
  map_ = targets;
  changes_ = root.TargetsChanged;
  ReadOn(*targets);
  return true;
}

void RegistryBodies::ReadOn(const TargetMap& targets) {
  for (size_t i = bodies_.size(); i < targets.Size(); ++i) {
    PlanetHandler* body = BodyOf(targets, i);
    bodies_.emplace_back(body);
    lifelines_.push_back(body != nullptr ? body->GetLifeline().get() : nullptr);
  }
}

PlanetHandler* RegistryBodies::BodyOf(const TargetMap& targets, size_t i) {
  SceneObject* object = targets.At(i).second.Get();
  return object != nullptr ? object->GetComponent<PlanetHandler>() : nullptr;
}

bool RegistryBodies::SameBodiesAsListed() const {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    if (BodyOf(*map_, i) != bodies_[i].Get()) return false;
  }
  return true;
}

void RegistryBodies::Prefetch(size_t i) const {
  const size_t count = bodies_.size();
  // Each entry's liveness first, then, once that has arrived, the body's fields the passes
  // read, then the body's object and its transform.
  if (i + 3 * kAhead < count) PrefetchLiveness(i + 3 * kAhead);
  if (i + 2 * kAhead < count) PrefetchBody(i + 2 * kAhead);
  if (i + kAhead < count) PrefetchObject(i + kAhead);
}

void RegistryBodies::Prefetch(const std::vector<size_t>& listed, size_t k) const {
  const size_t count = listed.size();
  if (k + 3 * kAhead < count) PrefetchLiveness(listed[k + 3 * kAhead]);
  if (k + 2 * kAhead < count) PrefetchBody(listed[k + 2 * kAhead]);
  if (k + kAhead < count) PrefetchObject(listed[k + kAhead]);
}

void RegistryBodies::PrefetchLiveness(size_t i) const {
  if (i < lifelines_.size() && lifelines_[i] != nullptr) __builtin_prefetch(lifelines_[i]);
}

void RegistryBodies::PrefetchBody(size_t i) const {
  if (i >= bodies_.size()) return;
  if (const PlanetHandler* body = bodies_[i].Get()) {
    __builtin_prefetch(body);
    __builtin_prefetch(&body->Category);
    __builtin_prefetch(&body->Parent);
    __builtin_prefetch(&body->Period);
  }
}

void RegistryBodies::PrefetchObject(size_t i) const {
  if (i >= bodies_.size()) return;
  if (const PlanetHandler* body = bodies_[i].Get()) {
    const SceneObject& object = body->GetSceneObject();
    __builtin_prefetch(&object);
    __builtin_prefetch(&object.GetTransform());
  }
}

}  // namespace solar
