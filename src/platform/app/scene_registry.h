#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace solar {

class Scene;

// Maps a scene path such as "Solar/Scenes/Main" to the function that fills a scene with it.
class SceneRegistry {
 public:
  using Builder = std::function<void(Scene&)>;

  static void Register(std::string path, Builder build);
  // Forgets the path's scene (a test that plays a scene not built yet).
  static void Unregister(std::string_view path);
  // The builder of the path, or null when no scene has that path.
  static const Builder* Find(std::string_view path);

 private:
  static std::map<std::string, Builder, std::less<>>& Builders();
};

}  // namespace solar
