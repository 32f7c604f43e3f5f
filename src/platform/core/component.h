#pragma once

#include "platform/core/object.h"

namespace solar {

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
  SceneObject* owner_ = nullptr;
};

}  // namespace solar
