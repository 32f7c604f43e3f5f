#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/mesh_users.h"
#include "foundation/planet_metric.h"
#include "foundation/value_text.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/vec3.h"

namespace solar {

class Material;
class Mesh;
class ObjectTemplate;
class SolarSystemHandler;
class Texture;

// Anything that has a name and can be written by that name: scene objects and assets.
template <class T>
concept NamedThing = requires(const T& thing) {
  { thing.Name() } -> std::convertible_to<std::string_view>;
};

// The base of every parameterised behaviour: the bodies and the system root. It holds the
// parameter text format (key "=" value, one entry per line) with its typed value codec, the
// lookup of the system root above the object, the level-of-detail settings, and the resource
// catalogue: assets found by name with level suffixes and fallbacks, meshes shared between
// objects, collision shapes and the building of an object's material.
class ObjectHandler : public Behaviour {
 public:
  // Level of detail of meshes, materials and textures; Default means no level.
  enum class ResulutionTypes : int32_t { Default = 0, LO = 1, MID = 2, HI = 3 };

  // One shared copy of a catalogue mesh and the objects that draw it (bookkeeping only).
  class MeshClass {
   public:
    MeshClass(SceneObject& firstUser, std::shared_ptr<const Mesh> copy);
    std::shared_ptr<const Mesh> mesh;
    MeshUsers children;
  };

  // The catalogues, by asset name. Assets live as long as the runtime's resource store.
  template <class Asset>
  using Catalogue = std::unordered_map<std::string, const Asset*>;

  ObjectHandler();

  // The five separators of the format.
  const std::string& TagFile() const { return _tag[0]; }
  const std::string& TagAttr() const { return _tag[1]; }
  const std::string& TagValue() const { return _tag[2]; }
  const std::string& TagValueDatas() const { return _tag[3]; }
  const std::string& TagValues() const { return _tag[4]; }

  // Writers: the whole entry (key, "=", value, CR LF), or "" when the value is left out.
  std::string GetStrData(std::string_view key, std::string_view value) const;
  std::string GetStrData(std::string_view key, const char* value) const {
    return GetStrData(key, std::string_view(value));
  }
  std::string GetStrData(std::string_view key, const std::string& value) const {
    return GetStrData(key, std::string_view(value));
  }
  std::string GetStrData(std::string_view key, float value) const;
  std::string GetStrData(std::string_view key, Vec3 value) const;
  std::string GetStrData(std::string_view key, bool value) const;
  std::string GetStrData(std::string_view key, PlanetMetric value) const;
  // A scene object, material or texture is written by its name; none leaves the entry out.
  template <NamedThing T>
  std::string GetStrData(std::string_view key, const T* thing) const {
    return thing == nullptr ? std::string() : GetStrData(key, std::string_view(thing->Name()));
  }

  std::string GetStrArrayData(std::string_view key, const std::vector<std::string>& items) const;
  std::string GetStrArrayData(std::string_view key, const std::vector<float>& items) const;
  std::string GetStrArrayData(std::string_view key, const std::vector<Vec3>& items) const;
  // Missing items are written as empty names, so the item count survives.
  template <NamedThing T>
  std::string GetStrArrayData(std::string_view key, const std::vector<T*>& items) const {
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const T* item : items) texts.emplace_back(item != nullptr ? item->Name() : "");
    return GetStrArrayData(key, texts);
  }

  // Readers. An empty value text leaves the field as it is; a text that does not convert
  // leaves it as it is too.
  template <class T>
  void SetValue(T& field, std::string_view text) {
    if (!text.empty()) field = GetValueByString(field, text);
  }
  template <class T>
  void SetValueArray(std::vector<T>& field, const std::vector<std::string>& texts) {
    std::vector<T> items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.push_back(GetValueByString(T{}, text));
    field = std::move(items);
  }
  // Exactly "" or "Default", "LO", "MID", "HI"; anything else leaves the field as it is.
  static void SetValueResulutionTypes(ResulutionTypes& field, std::string_view text);

  // The conversion chosen by the field's type; `current` is returned when the text does not
  // convert. A vector reads its first three comma-separated parts, a part that is not a number
  // (or is missing) as 0.
  static Vec3 GetValueByString(Vec3 current, std::string_view text);
  static std::string GetValueByString(const std::string& current, std::string_view text);
  static float GetValueByString(float current, std::string_view text);
  static int32_t GetValueByString(int32_t current, std::string_view text);
  static bool GetValueByString(bool current, std::string_view text);
  static PlanetMetric GetValueByString(PlanetMetric current, std::string_view text);
  // A scene object is the body registered under exactly that name with this object's root.
  Ref<SceneObject> GetValueByString(const Ref<SceneObject>& current, std::string_view text);

  // The system root's scene object above this object (or this object itself), or null. Found
  // once and then kept.
  SceneObject* SolarSystem() {
    // Inline for the usual case, a root found before: every body asks on every frame.
    if (SceneObject* kept = _SolarSystem.Get()) return kept;
    return FindSolarSystem();
  }
  // The system root's behaviour, or null.
  ::solar::SolarSystemHandler* GetSolarSystemHandler() {
    if (_SolarSystem) return _SolarSystemHandler.Get();
    return FindSolarSystemHandler();
  }

  // Level of detail.
  ResulutionTypes ResulutionType = ResulutionTypes::HI;
  ResulutionTypes MobileMeshResulutionType = ResulutionTypes::Default;
  ResulutionTypes MobileTextureResulutionType = ResulutionTypes::Default;
  ResulutionTypes MobileResulutionType = ResulutionTypes::Default;
  inline static ResulutionTypes DefaultMobileMeshResulutionType = ResulutionTypes::Default;
  inline static ResulutionTypes DefaultMobileTextureResulutionType = ResulutionTypes::Default;
  inline static ResulutionTypes DefaultMobileResulutionType = ResulutionTypes::Default;

  // Names of the assets that draw the object, and the shared fallbacks.
  inline static std::string DefaultMaterialName = "MaterialDefault";
  std::string MaterialName;
  inline static std::string DefaultTextureName = "Default";
  std::string TextureName;
  inline static std::string DefaultMeshName = "Sphere";
  std::string MeshName;
  inline static std::string DefaultPrefab = "DefaultPrefab";

  // Runs on a phone.
  static bool IsMobil();
  // The level used for materials, meshes and textures: a phone override, or ResulutionType.
  ResulutionTypes CurrentResulutionType() const;
  ResulutionTypes CurrentMeshResulutionType() const;
  ResulutionTypes CurrentTextureResulutionType() const;

  // Puts every shared setting back to its construction value and empties the catalogues and
  // the shared meshes (a fresh program start).
  static void ResetSharedSettings();

  // Each catalogue is read from the running program's resource store when it is asked for
  // while empty, so a kind that had no assets is tried again on the next use.
  static const Catalogue<Texture>& Textures();
  static const Catalogue<Mesh>& Meshes();
  static const Catalogue<Material>& Materials();
  static const Catalogue<ObjectTemplate>& Prefabs();
  // "-Lo", "-Mi", "-Hi"; "" for Default and anything else.
  static std::string ResolutionDecode(ResulutionTypes level);
  // The asset under the first of the level-suffixed name, the name, and the shared fallback
  // that exists; null when none does.
  static const Texture* GetTextureByName(std::string_view name, ResulutionTypes level);
  static const Mesh* GetMeshByName(std::string_view name, ResulutionTypes level);
  // On a phone the "-Mobile" variants come first. The fallback has no level suffix.
  static const Material* GetMaterialByName(std::string_view name, ResulutionTypes level);
  static const ObjectTemplate* GetPrefabByName(std::string_view name, ResulutionTypes level);

  // The shared copies of catalogue meshes, by the catalogue mesh's name.
  inline static std::unordered_map<std::string, MeshClass> SharedMeshes;

  // Gives g the shared copy of m and a renderer; with m null, g keeps what it has.
  void SetMesh(SceneObject& g, const Mesh* m);
  // A sphere of diameter 1 that ray casts hit, and a physics body that never moves. A false
  // flag removes nothing.
  void SetCollider(SceneObject& g, bool addCollider, bool addRigibody);
  // Gives go its own copy of newMat with the textures named after name at this object's
  // texture level: name, name + "-Normal", name + "-Bump".
  void ChangeMaterial(std::string_view name, SceneObject& go, const Material* newMat);
  // Gives go its own copy of newMat (the plain material when null) with the given textures; a
  // normal map takes the bump slot in preference to a bump map.
  void ChangeMaterial(SceneObject& go, const Material* newMat, const Texture* diffuse,
                      const Texture* normal, const Texture* bump);

 protected:
  ResulutionTypes lastResulutionType = ResulutionTypes::HI;
  inline static ResulutionTypes DEFAULTResulutionType = ResulutionTypes::HI;
  std::string lastMaterialName;
  std::string lastTextureName;
  std::string lastMeshName;

 private:
  ResulutionTypes ChooseLevel(ResulutionTypes own, ResulutionTypes shared) const;
  SceneObject* FindSolarSystem();
  ::solar::SolarSystemHandler* FindSolarSystemHandler();

  std::array<std::string, 5> _tag;
  Ref<SceneObject> _SolarSystem;
  Ref<::solar::SolarSystemHandler> _SolarSystemHandler;
};

}  // namespace solar
