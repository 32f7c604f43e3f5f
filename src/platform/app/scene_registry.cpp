#include "platform/app/scene_registry.h"

namespace solar {

std::map<std::string, SceneRegistry::Builder, std::less<>>& SceneRegistry::Builders() {
  static std::map<std::string, Builder, std::less<>> builders;
  return builders;
}

void SceneRegistry::Register(std::string path, Builder build) {
  Builders()[std::move(path)] = std::move(build);
}

void SceneRegistry::Unregister(std::string_view path) {
  if (auto it = Builders().find(path); it != Builders().end()) Builders().erase(it);
}

const SceneRegistry::Builder* SceneRegistry::Find(std::string_view path) {
  auto it = Builders().find(path);
  return it == Builders().end() ? nullptr : &it->second;
}

}  // namespace solar
