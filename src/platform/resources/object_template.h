#pragma once

#include <functional>
#include <string>
#include <utility>

namespace solar {

class Scene;
class SceneObject;

// An object template ("prefab"): a named C++ builder that makes a ready scene object.
class ObjectTemplate {
 public:
  using Builder = std::function<SceneObject&(Scene&)>;

  ObjectTemplate(std::string name, Builder builder)
      : name_(std::move(name)), builder_(std::move(builder)) {}

  const std::string& Name() const { return name_; }
  SceneObject& Instantiate(Scene& scene) const { return builder_(scene); }

 private:
  std::string name_;
  Builder builder_;
};

}  // namespace solar
