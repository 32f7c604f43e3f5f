#pragma once

namespace solar {

// Registers every scene of the program with the scene registry.
class SceneCatalog {
 public:
  static void RegisterAll();
};

}  // namespace solar
