#pragma once

// Placeholder for platform parts that are arriving from another branch; removed on merge.

#include <map>
#include <string>
#include <string_view>

#include "platform/app/scene_registry.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace solar {

class PendingPlatform {
 public:
  struct Planet {
    int index;
    const char* articlePath;
    const char* description;
  };
  static const Planet* FindPlanet(std::string_view name) {
    static const std::map<std::string, Planet, std::less<>> table{
        {"Mercury",
         {0, "/wiki/Mercury_(planet)",
          "Mercury is the smallest and innermost planet in the Solar System. The shortest of all "
          "the planets in the Solar System. "}},
        {"Venus",
         {1, "/wiki/Venus",
          "Venus is the second planet from the Sun. The second-brightest natural object in the "
          "night sky after the Moon. "}},
        {"Earth",
         {2, "/wiki/Earth",
          "Earth is the third planet from the Sun and the only astronomical object known to harbor "
          "life.\nThe Moon is Earth's only natural satellite. "}},
        {"Mars",
         {3, "/wiki/Mars",
          "Mars is the fourth planet from the Sun and the second-smallest planet in the Solar "
          "System.\nMars has been explored by unmanned spacecraft. "}},
        {"Jupiter",
         {4, "/wiki/Jupiter",
          "Jupiter is the fifth planet from the Sun and the largest in the Solar System.\nIt is "
          "one of the brightest objects visible to the naked eye in the night sky. "}},
        {"Saturn",
         {5, "/wiki/Saturn",
          "Saturn is the sixth planet from the Sun and the second-largest in the Solar "
          "System.\nIt's most famous feature is its prominent ring system. "}},
        {"Uranus",
         {6, "/wiki/Uranus",
          "Uranus is the seventh planet from the Sun.\nIt has the third-largest planetary radius "
          "and fourth-largest planetary mass in the Solar System. "}},
        {"Neptune",
         {7, "/wiki/Neptune",
          "Neptune is the eighth and farthest known planet from the Sun in the Solar "
          "System.\nNeptune is not visible to the unaided eye."}},
    };
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
  }
  static int GetInt(const std::string& key) { return Ints()[key]; }
  static void SetInt(const std::string& key, int value) { Ints()[key] = value; }
  static void LoadScene(Scene& scene, const std::string& path) {
    if (const SceneRegistry::Builder* build = SceneRegistry::Find(path)) {
      scene.GetRuntime().RequestSceneLoad(*build);
    }
  }
  static std::map<std::string, int>& Ints() {
    static std::map<std::string, int> ints;
    return ints;
  }
};

}  // namespace solar
