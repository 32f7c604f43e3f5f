#pragma once

#include <string>
#include <unordered_map>

#include "foundation/object_handler.h"

namespace solar {

class AsteroidHandler;
class Material;
class Mesh;
class Texture;

// What an asteroid is dressed with, found in the catalogues from the names picked for it.
struct RockLook {
  const Material* material = nullptr;
  const Mesh* mesh = nullptr;
  const Texture* diffuse = nullptr;
  const Texture* normal = nullptr;
  const Texture* bump = nullptr;
};

// The looks of a field's asteroids at fixed levels, each name looked up once: thousands of
// asteroids share a handful of names, and a lookup tries several suffixed names in turn.
class RockLooks {
 public:
  using Level = ObjectHandler::ResulutionTypes;

  RockLooks(Level materialLevel, Level meshLevel, Level textureLevel)
      : materialLevel_(materialLevel), meshLevel_(meshLevel), textureLevel_(textureLevel) {}

  // The material of material_Name, the mesh of mesh_Name (the plain rock when the store has
  // none of that name: its own fallback is the finely divided sphere) and the textures of
  // texture_Name, as the catalogues' lookups give them.
  RockLook For(const AsteroidHandler& asteroid);

 private:
  struct Maps {
    const Texture* diffuse = nullptr;
    const Texture* normal = nullptr;
    const Texture* bump = nullptr;
  };
  const Material* MaterialOf(const std::string& name);
  const Mesh* MeshOf(const std::string& name);
  const Maps& MapsOf(const std::string& name);

  Level materialLevel_;
  Level meshLevel_;
  Level textureLevel_;
  std::unordered_map<std::string, const Material*> materials_;
  std::unordered_map<std::string, const Mesh*> meshes_;
  std::unordered_map<std::string, Maps> maps_;
};

}  // namespace solar
