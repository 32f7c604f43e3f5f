/*
 * Builds an asteroid's look by sending its three names through separate caches, which turn to the
 * ObjectHandler lookups on a name's first use. A null material or texture is cached like any other
 * result, so a failed lookup is not repeated.
 */
#include "bodies/rock_looks.h"

#include "bodies/asteroid_handler.h"
#include "bodies/plain_rock.h"
#include "platform/resources/mesh.h"

namespace solar {

RockLook RockLooks::For(const AsteroidHandler& asteroid) {
  const Maps& maps = MapsOf(asteroid.texture_Name);
  return RockLook{MaterialOf(asteroid.material_Name), MeshOf(asteroid.mesh_Name), maps.diffuse,
                  maps.normal, maps.bump};
}

const Material* RockLooks::MaterialOf(const std::string& name) {
  auto [entry, added] = materials_.try_emplace(name);
  if (added) entry->second = ObjectHandler::GetMaterialByName(name, materialLevel_);
  return entry->second;
}

const Mesh* RockLooks::MeshOf(const std::string& name) {
  auto [entry, added] = meshes_.try_emplace(name);
  if (added) {
    const Mesh* mesh = ObjectHandler::GetMeshByName(name, meshLevel_);
    const std::string suffixed = name + ObjectHandler::ResolutionDecode(meshLevel_);
    // GetMeshByName may answer with the shared default, so the name tells whether the mesh was
    // really found: for "Rock" at LO only "Rock" or "Rock-Lo" counts, and a fallback "Sphere"
    // gives way to the plain rock.
    const bool own = mesh != nullptr && (mesh->Name() == name || mesh->Name() == suffixed);
    entry->second = own ? mesh : &PlainRock::Shape();
  }
  return entry->second;
}

const RockLooks::Maps& RockLooks::MapsOf(const std::string& name) {
  auto [entry, added] = maps_.try_emplace(name);
  if (added) {
    entry->second.diffuse = ObjectHandler::GetTextureByName(name, textureLevel_);
    entry->second.normal = ObjectHandler::GetTextureByName(name + "-Normal", textureLevel_);
    entry->second.bump = ObjectHandler::GetTextureByName(name + "-Bump", textureLevel_);
  }
  return entry->second;
}

}  // namespace solar
