#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/planet_metric.h"
#include "foundation/value_text.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/vec3.h"

namespace solar {

class SolarSystemHandler;

// Anything that has a name and can be written by that name: scene objects and assets.
template <class T>
concept NamedThing = requires(const T& thing) {
  { thing.Name() } -> std::convertible_to<std::string_view>;
};

// The base of every parameterised behaviour: the bodies and the system root. It holds the
// parameter text format (key "=" value, one entry per line) with its typed value codec, the
// lookup of the system root above the object, and the level-of-detail settings.
class ObjectHandler : public Behaviour {
 public:
  // Level of detail of meshes, materials and textures; Default means no level.
  enum class ResulutionTypes : int32_t { Default = 0, LO = 1, MID = 2, HI = 3 };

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
  SceneObject* SolarSystem();
  // The system root's behaviour, or null.
  ::solar::SolarSystemHandler* GetSolarSystemHandler();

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

  // Puts every shared setting back to its construction value (a fresh program start).
  static void ResetSharedSettings();

 protected:
  ResulutionTypes lastResulutionType = ResulutionTypes::HI;
  inline static ResulutionTypes DEFAULTResulutionType = ResulutionTypes::HI;
  std::string lastMaterialName;
  std::string lastTextureName;
  std::string lastMeshName;

 private:
  ResulutionTypes ChooseLevel(ResulutionTypes own, ResulutionTypes shared) const;

  std::array<std::string, 5> _tag;
  Ref<SceneObject> _SolarSystem;
  Ref<::solar::SolarSystemHandler> _SolarSystemHandler;
};

}  // namespace solar
