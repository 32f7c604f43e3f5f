#pragma once

#include <memory>

#include "platform/core/lifeline.h"

namespace solar {

// Base of everything a Ref can point at: scene objects and their components. Owned elsewhere
// (the scene owns objects, objects own components); this only tracks whether it still lives.
class Object {
 public:
  Object() : lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { lifeline_->target = nullptr; }

  // False from the moment the object is destroyed, even while its memory is still held.
  bool IsAlive() const { return lifeline_->target != nullptr; }

  const std::shared_ptr<Lifeline>& GetLifeline() const { return lifeline_; }

 protected:
  friend class SceneObject;
  friend class Scene;
  // Called by the scene when the object is destroyed: every Ref to it reads none from now on.
  void MarkDestroyed() { lifeline_->target = nullptr; }

 private:
  std::shared_ptr<Lifeline> lifeline_;
};

}  // namespace solar
