#pragma once

#include <cstddef>

#include "platform/core/object.h"

namespace solar {

class Behaviour;
class SceneObject;
class Transform;
class Scene;
class Runtime;

// Anything attached to a scene object: transform, renderer, user-interface element, behaviour.
// Owned by its scene object and destroyed with it.
class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& GetSceneObject() const { return *owner_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  Runtime& GetRuntime() const;

 protected:
  // Called once, when the component or its object is destroyed, before references read none.
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class TrackedComponents;
  // This component as a behaviour, or null: asked of every component as it comes and goes, and
  // cheaper than a cast that searches the class tree.
  virtual Behaviour* AsBehaviour() { return nullptr; }
  SceneObject* owner_ = nullptr;
  // Where the scene lists the component, for the kinds it keeps lists of.
  static constexpr std::size_t kUntracked = static_cast<std::size_t>(-1);
  std::size_t trackedSlot_ = kUntracked;
  std::size_t trackedIndex_ = 0;
};

}  // namespace solar
