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

void SceneObject::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  // What is drawn or indexed from a parent's children must look at them again.
  transform_.ChildPlacementChanged();
  RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  const bool active = active_ && (parent == nullptr || parent->GetSceneObject().activeInHierarchy_);
  activeInHierarchy_ = active;
  for (Transform* child : transform_.Children()) child->GetSceneObject().RefreshActiveInHierarchy();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  if (Behaviour* behaviour = attached.AsBehaviour()) {
    scene_->GetRuntime().RegisterBehaviour(*behaviour);
  }
}

TrackedComponents& SceneObject::Tracked() {
  return scene_->Tracked();
}

void SceneObject::DestroyComponents() {
  for (auto& component : components_) {
    if (component->trackedSlot_ != Component::kUntracked) {
      scene_->Tracked().Remove(component->trackedSlot_, component->trackedIndex_);
      component->trackedSlot_ = Component::kUntracked;
    }
    if (component->IsAlive()) {
      component->OnDestroy();
      if (Behaviour* behaviour = component->AsBehaviour()) {
        scene_->GetRuntime().UnregisterBehaviour(*behaviour);
      }
      component->MarkDestroyed();
    }
  }
  transform_.OnDestroy();
  transform_.MarkDestroyed();
}

}  // namespace solar
