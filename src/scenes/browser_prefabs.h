#pragma once

namespace solar {

class Scene;
class SceneObject;

// The object browser's templates, registered in the resource store's Prefab catalogue under
// kGlobeTile and kOptionButton: a tile (the live picture of a body over its name, the whole
// tile a button that selects the body) and a text button of the options list.
class BrowserPrefabs {
 public:
  static constexpr const char* kGlobeTile = "GlobePanel";
  static constexpr const char* kOptionButton = "CustomButton";

  // Registers both; a second call changes nothing.
  static void Register();

  static SceneObject& BuildGlobeTile(Scene& scene);
  static SceneObject& BuildOptionButton(Scene& scene);
};

}  // namespace solar
