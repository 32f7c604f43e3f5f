#pragma once

namespace solar {

class Scene;

// The explorer: the system root that loads and animates the system, and its progress text.
class MainScene {
 public:
  static constexpr const char* kPath = "Solar/Scenes/Main";
  static void Build(Scene& scene);
};

}  // namespace solar
