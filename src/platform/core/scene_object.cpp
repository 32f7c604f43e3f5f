#include "platform/core/scene_object.h"

#include "platform/core/behaviour.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace solar {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
  transform_.owner_ = this;
}

SceneObject::~SceneObject() {
  if (IsAlive()) DestroyComponents();
}

bool SceneObject::ActiveInHierarchy() const {
  for (const Transform* t = &transform_; t != nullptr; t = t->Parent()) {
    if (!t->GetSceneObject().active_) return false;
  }
  return true;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  if (auto* behaviour = dynamic_cast<Behaviour*>(&attached)) {
    scene_->GetRuntime().RegisterBehaviour(*behaviour);
  }
}

void SceneObject::DestroyComponents() {
  for (auto& component : components_) {
    if (component->IsAlive()) {
      component->OnDestroy();
      component->MarkDestroyed();
    }
  }
  transform_.OnDestroy();
  transform_.MarkDestroyed();
}

}  // namespace solar
