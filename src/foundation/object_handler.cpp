#include "foundation/object_handler.h"

#include "platform/app/platform_kind.h"
#include "system/solar_system_handler.h"

namespace solar {

ObjectHandler::ObjectHandler() : _tag{"", "\r\n", "=", ";", ","} {}

std::string ObjectHandler::GetStrData(std::string_view key, std::string_view value) const {
  if (value.empty()) return {};
  std::string entry;
  entry.reserve(key.size() + value.size() + TagValue().size() + TagAttr().size());
  entry.append(key).append(TagValue()).append(value).append(TagAttr());
  return entry;
}

std::string ObjectHandler::GetStrData(std::string_view key, float value) const {
  if (value == 0.0f) return {};
  return GetStrData(key, std::string_view(FormatFloat(value)));
}

std::string ObjectHandler::GetStrData(std::string_view key, Vec3 value) const {
  if (value.SqrLength() < 1e-10f) return {};
  const std::string& comma = TagValues();
  return GetStrData(
      key, FormatFloat(value.x) + comma + FormatFloat(value.y) + comma + FormatFloat(value.z));
}

std::string ObjectHandler::GetStrData(std::string_view key, bool value) const {
  return GetStrData(key, value ? "True" : "False");
}

std::string ObjectHandler::GetStrData(std::string_view key, PlanetMetric value) const {
  switch (value) {
    case PlanetMetric::AsRoundAbout:
      return GetStrData(key, "AsRoundAbout");
    case PlanetMetric::Custom:
      return GetStrData(key, "Custom");
    case PlanetMetric::AsSolarSystem:
      break;
  }
  return {};
}

std::string ObjectHandler::GetStrArrayData(std::string_view key,
                                           const std::vector<std::string>& items) const {
  if (items.empty()) return {};
  std::string joined;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += TagValueDatas();
    joined += items[i];
  }
  // Written even when the joined text is empty (one empty item): the entry keeps the count.
  std::string entry(key);
  entry.append(TagValue()).append(joined).append(TagAttr());
  return entry;
}

std::string ObjectHandler::GetStrArrayData(std::string_view key,
                                           const std::vector<float>& items) const {
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (float item : items) texts.push_back(item == 0.0f ? "0" : FormatFloat(item));
  return GetStrArrayData(key, texts);
}

std::string ObjectHandler::GetStrArrayData(std::string_view key,
                                           const std::vector<Vec3>& items) const {
  std::vector<std::string> texts;
  texts.reserve(items.size());
  const std::string& comma = TagValues();
  auto number = [](float v) { return v == 0.0f ? std::string("0") : FormatFloat(v); };
  for (Vec3 item : items)
    texts.push_back(number(item.x) + comma + number(item.y) + comma + number(item.z));
  return GetStrArrayData(key, texts);
}

void ObjectHandler::SetValueResulutionTypes(ResulutionTypes& field, std::string_view text) {
  if (text.empty() || text == "Default") {
    field = ResulutionTypes::Default;
  } else if (text == "LO") {
    field = ResulutionTypes::LO;
  } else if (text == "MID") {
    field = ResulutionTypes::MID;
  } else if (text == "HI") {
    field = ResulutionTypes::HI;
  }
}

Vec3 ObjectHandler::GetValueByString(Vec3, std::string_view text) {
  Vec3 result;
  size_t start = 0;
  for (int part = 0; part < 3 && start <= text.size(); ++part) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    result[part] = ParseFloat(text.substr(start, end - start)).value_or(0.0f);
    start = end + 1;
  }
  return result;
}

std::string ObjectHandler::GetValueByString(const std::string&, std::string_view text) {
  return std::string(text);
}

float ObjectHandler::GetValueByString(float current, std::string_view text) {
  return ParseFloat(text).value_or(current);
}

int32_t ObjectHandler::GetValueByString(int32_t current, std::string_view text) {
  return ParseInt(text).value_or(current);
}

bool ObjectHandler::GetValueByString(bool current, std::string_view text) {
  return ParseBool(text).value_or(current);
}

PlanetMetric ObjectHandler::GetValueByString(PlanetMetric current, std::string_view text) {
  const std::string_view name = TrimBlanks(text);
  if (name == "AsSolarSystem") return PlanetMetric::AsSolarSystem;
  if (name == "AsRoundAbout") return PlanetMetric::AsRoundAbout;
  if (name == "Custom") return PlanetMetric::Custom;
  if (auto number = ParseInt(name); number && *number >= 0 && *number <= 2) {
    return static_cast<PlanetMetric>(*number);
  }
  return current;
}

Ref<SceneObject> ObjectHandler::GetValueByString(const Ref<SceneObject>&, std::string_view text) {
  // Object templates are builders in this runtime, not objects a field could hold, so a scene
  // object field reads the registered body of that name.
  ::solar::SolarSystemHandler* root = GetSolarSystemHandler();
  if (root == nullptr) return {};
  return root->FindTarget(text);
}

SceneObject* ObjectHandler::SolarSystem() {
  if (!_SolarSystem) {
    if (IsAlive()) {
      auto* found = GetSceneObject().GetComponentInParent<::solar::SolarSystemHandler>();
      _SolarSystemHandler = found;
      _SolarSystem = found != nullptr ? &found->GetSceneObject() : nullptr;
    }
  }
  return _SolarSystem.Get();
}

::solar::SolarSystemHandler* ObjectHandler::GetSolarSystemHandler() {
  if (SolarSystem() != nullptr) return _SolarSystemHandler.Get();
  _SolarSystemHandler.Reset();
  return nullptr;
}

bool ObjectHandler::IsMobil() {
  return PlatformKind::IsPhone();
}

ObjectHandler::ResulutionTypes ObjectHandler::ChooseLevel(ResulutionTypes own,
                                                          ResulutionTypes shared) const {
  if (IsMobil()) {
    if (own != ResulutionTypes::Default) return own;
    if (shared != ResulutionTypes::Default) return shared;
  }
  return ResulutionType;
}

ObjectHandler::ResulutionTypes ObjectHandler::CurrentResulutionType() const {
  return ChooseLevel(MobileResulutionType, DefaultMobileResulutionType);
}

ObjectHandler::ResulutionTypes ObjectHandler::CurrentMeshResulutionType() const {
  return ChooseLevel(MobileMeshResulutionType, DefaultMobileMeshResulutionType);
}

ObjectHandler::ResulutionTypes ObjectHandler::CurrentTextureResulutionType() const {
  return ChooseLevel(MobileTextureResulutionType, DefaultMobileTextureResulutionType);
}

void ObjectHandler::ResetSharedSettings() {
  DefaultMobileMeshResulutionType = ResulutionTypes::Default;
  DefaultMobileTextureResulutionType = ResulutionTypes::Default;
  DefaultMobileResulutionType = ResulutionTypes::Default;
  DefaultMaterialName = "MaterialDefault";
  DefaultTextureName = "Default";
  DefaultMeshName = "Sphere";
  DefaultPrefab = "DefaultPrefab";
  DEFAULTResulutionType = ResulutionTypes::HI;
}

}  // namespace solar
