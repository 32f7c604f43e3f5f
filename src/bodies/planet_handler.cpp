#include "bodies/planet_handler.h"

#include <cmath>

#include "bodies/record_key.h"
#include "foundation/value_text.h"
#include "platform/app/file_system.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

// Longer chains of "as the body it orbits" than this can only be a loop of parents.
constexpr int kMaxMultiplierChain = 1024;
constexpr float kSecondsPerDay = 24.0f * 60.0f * 60.0f;

float SignOf(float value) {
  return value >= 0.0f ? 1.0f : -1.0f;
}

bool IsUnsafeInFileName(unsigned char c) {
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return c < 0x20 || c == 0x7F;
  }
}

}  // namespace

void PlanetHandler::Start() {
  lastResulutionType = DEFAULTResulutionType;
  ResulutionType = DEFAULTResulutionType;
  requestedResulutionType = DEFAULTResulutionType;
  if (AutoReset) ResetPlanet();
}

void PlanetHandler::Update() {
  if (AnimationReset) ResetPlanet();
  if (AnimationEnabled && RootAnimationEnabled()) UpdatePosition();
  if (ResulutionType != requestedResulutionType) ChangeResolution();
  if (SaveToFile) WriteDump();
}

bool PlanetHandler::RootAnimationEnabled() {
  auto* root = GetSolarSystemHandler();
  return root != nullptr && root->AnimationEnabled;
}

void PlanetHandler::UpdatePosition() {
  counter += 1.0f;
  const float timeMultiplier = TimeMultiplier();
  const float frameTime = Time::DeltaTime();

  if (Rotation == 0.0f) {
    xROUND = 0.0f;
  } else {
    xROUND = WrapOnce(xROUND + AngleStep(frameTime, Rotation, timeMultiplier));
  }
  if (!(AxialTilt == _lastAxial)) UpdateSpinAxis();

  const Vec3 spin = RotationAxial.Normalized() * xROUND;
  currentRotation = spin == Vec3::Zero() ? Quat::Identity() : Quat::Euler(spin);

  Transform& transform = GetTransform();
  const bool isField = Category == "AsteroidField";
  Vec3 start = OrbitCentre();
  if (!isField) start += Direction.Normalized() * CurrentDistant();
  transform.SetPositionAndRotation(start, Orientation());

  if (isField || !Parent || Period == 0.0f) return;
  // A slow clock stops the orbital progress, but the body stays where its orbit has brought it
  // rather than jumping back to its start direction.
  if (timeMultiplier >= 1.0f)
    yROUND = WrapOnce(yROUND + AngleStep(frameTime, Period, timeMultiplier));
  transform.RotateAround(OrbitCentre(), OrbitalAxis(), yROUND);
}

float PlanetHandler::AngleStep(float frameTime, float periodDays, float timeMultiplier) {
  // A stopped clock makes the turn last for ever: no step, rather than a division by zero.
  if (timeMultiplier == 0.0f) return 0.0f;
  const float turnSeconds = std::abs(periodDays * kSecondsPerDay) / timeMultiplier;
  return frameTime * 360.0f / turnSeconds * SignOf(periodDays);
}

float PlanetHandler::WrapOnce(float degrees) {
  if (std::abs(degrees) > 360.0f) degrees += SignOf(degrees) * -360.0f;
  return degrees;
}

void PlanetHandler::UpdateSpinAxis() {
  if (AxialTilt == Vec3::Zero()) {
    RotationAxial = Vec3(0.0f, -1.0f, 0.0f);
    currentAxial = Quat::Identity();
  } else {
    currentAxial = Quat::Euler(AxialTilt);
    Vec3 n = AxialTilt.Normalized();
    if (n == Vec3::Zero()) n = Vec3::One();
    const Vec3 o = n == Vec3::Right() ? Vec3::Up() : Vec3::Right();
    RotationAxial = -Cross(n, o);
  }
  _lastAxial = AxialTilt;
}

Quat PlanetHandler::Orientation() const {
  if (rotBool && axialBool) return currentAxial * currentRotation;
  if (rotBool) return currentRotation;
  if (axialBool) return currentAxial;
  return Quat::Identity();
}

Vec3 PlanetHandler::OrbitCentre() {
  if (Parent) return Parent->GetTransform().Position();
  // Not built yet: the body waits at the root's centre.
  SceneObject* root = SolarSystem();
  return root != nullptr ? root->GetTransform().Position() : Vec3::Zero();
}

Vec3 PlanetHandler::OrbitalAxis() const {
  const Vec3 n = Direction.Normalized();
  const Vec3 p = PeriodDirection.Normalized();
  Vec3 w = p;
  if (n == p) w = n == Vec3::Up() ? Vec3::Right() : Vec3::Up();
  return -Cross(n, w);
}

void PlanetHandler::AddParameter(std::string_view line) {
  const char separator = TagValue().front();
  const size_t split = line.find(separator);
  const std::string_view key = TrimBlanks(line.substr(0, split));
  const RecordKey* recordKey = FindBodyRecordKey(key);
  if (recordKey == nullptr) return;

  std::string_view value;
  if (split != std::string_view::npos) {
    value = line.substr(split + 1);
    // A value ends at its own "=": what follows a second separator is dropped.
    value = value.substr(0, value.find(separator));
  } else if (recordKey->kind != RecordValueKind::None) {
    return;  // a key that needs a value but has no "=" at all changes nothing
  }
  recordKey->apply(*this, value);
}

void PlanetHandler::CreateDataByFile(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) AddParameter(line);
}

std::string PlanetHandler::GetPlanetData() {
  SaveToFile = false;
  std::string record;
  record += GetStrData("Name", Name);
  record += GetStrData("Category", Category);
  record += GetStrData("Radius", Radius);
  record += GetStrData("AxialTilt", AxialTilt);
  record += GetStrData("Rotation", Rotation);
  record += GetStrData("Parent", ParentName);
  record += GetStrData("Distant", Distant);
  record += GetStrData("Period", Period);
  record += GetStrData("MaterialName", MaterialName);
  record += GetStrData("TextureName", TextureName);
  record += GetStrData("MeshName", MeshName);
  record += GetStrData("Direction", Direction);
  record += GetStrData("PeriodDirection", PeriodDirection);
  record += GetStrData("ScaleRate", ScaleRate);
  return record;
}

std::string PlanetHandler::DumpFileName() const {
  std::string safe = Name;
  for (char& c : safe) {
    if (IsUnsafeInFileName(static_cast<unsigned char>(c))) c = '_';
  }
  return "Planet_" + safe + ".txt";
}

void PlanetHandler::WriteDump() {
  const std::string fileName = DumpFileName();
  const FileWriteResult written = FileSystem::WriteAllText(fileName, GetPlanetData());
  if (!written.ok) {
    if (auto* root = GetSolarSystemHandler()) {
      root->LogOut("Could not write " + fileName + ": " + written.error);
    }
  }
}

void PlanetHandler::ResetPlanet() {
  AnimationReset = false;
  SceneObject& self = GetSceneObject();
  if (Name.empty()) {
    Name = self.Name();
  } else {
    self.SetName(Name);
  }

  SceneObject* root = SolarSystem();
  if (root != nullptr) {
    GetTransform().SetParent(&root->GetTransform());
    if (!Parent) ResolveParent(*root);
  }
  if (Parent) ParentName = Parent->Name();

  GetTransform().SetLocalScale(Vec3::One());
  if (Category == "AsteroidField") {
    SetWorldScale(Vec3::One() * ScaleRate);
    CreateAsteroids();
    return;
  }
  const float diameter = CurrentRadius();
  SetWorldScale(Vec3(diameter, diameter, diameter) * ScaleRate);
  if (TextureName.empty()) TextureName = Name;
  ChangeResolution();
}

void PlanetHandler::ResolveParent(SceneObject& root) {
  Parent = &root;
  SceneObject& self = GetSceneObject();
  // A body never orbits itself, whatever its record says, not even a namesake of itself.
  if (ParentName.empty() || ParentName == self.Name()) return;
  auto matches = [&](SceneObject& candidate) {
    return &candidate != &self && candidate.Name() == ParentName && candidate.ActiveInHierarchy() &&
           candidate.GetComponent<PlanetHandler>() != nullptr;
  };
  // Parents come before their children, so the registry usually knows the name already.
  if (auto* handler = GetSolarSystemHandler()) {
    SceneObject* registered = handler->FindTarget(ParentName);
    if (registered != nullptr && registered->GetTransform().IsChildOf(root.GetTransform()) &&
        matches(*registered)) {
      Parent = registered;
      return;
    }
  }
  for (PlanetHandler* body : root.GetComponentsInChildren<PlanetHandler>()) {
    if (matches(body->GetSceneObject())) {
      Parent = &body->GetSceneObject();
      return;
    }
  }
}

void PlanetHandler::SetWorldScale(Vec3 target) {
  const Vec3 current = GetTransform().WorldScale();
  auto ratio = [](float want, float have) { return have != 0.0f ? want / have : want; };
  GetTransform().SetLocalScale(
      Vec3(ratio(target.x, current.x), ratio(target.y, current.y), ratio(target.z, current.z)));
}

void PlanetHandler::ChangeResolution() {
  requestedResulutionType = ResulutionType;
  // Meshes, collision shapes and materials come from the resource catalogue; until a body has
  // them, applying a level means recording the level it is now drawn at.
  lastResulutionType = CurrentResulutionType();
}

void PlanetHandler::CreateAsteroids() {
  // An asteroid field is filled by the field builder; a field without one stays empty.
}

PlanetHandler* PlanetHandler::roundAbout() {
  // Found once and kept: a body keeps the parent it was built with (ResetPlanet never changes a
  // set Parent), so the first answer stays right.
  if (!_roundAbout && Parent) _roundAbout = Parent->GetComponent<PlanetHandler>();
  return _roundAbout.Get();
}

PlanetHandler* PlanetHandler::MultiplierSource(PlanetMetric PlanetHandler::*metric) {
  PlanetHandler* body = this;
  for (int steps = 0; body->*metric == PlanetMetric::AsRoundAbout; ++steps) {
    PlanetHandler* orbited = body->roundAbout();
    // A chain that reaches a body orbiting the root, or loops, takes the root's multiplier.
    if (orbited == nullptr || steps >= kMaxMultiplierChain) return nullptr;
    body = orbited;
  }
  return body->*metric == PlanetMetric::AsSolarSystem ? nullptr : body;
}

float PlanetHandler::DistantMultiplier() {
  if (PlanetHandler* source = MultiplierSource(&PlanetHandler::DistantMetric)) {
    return source->DistantCustomMultiplier;
  }
  auto* root = GetSolarSystemHandler();
  return root != nullptr ? root->DistantCustomMultiplier : 1.0f;
}

float PlanetHandler::TimeMultiplier() {
  if (PlanetHandler* source = MultiplierSource(&PlanetHandler::TimeMetric)) {
    return source->TimeCustomMultiplier;
  }
  auto* root = GetSolarSystemHandler();
  return root != nullptr ? root->TimeCustomMultiplier : 1.0f;
}

SolarSystemHandler::SystemModes PlanetHandler::RootSystemMode() {
  auto* root = GetSolarSystemHandler();
  return root != nullptr ? root->SystemMode : SolarSystemHandler::SystemModes::Realistic;
}

float PlanetHandler::GetCurrentDistant(SolarSystemHandler::SystemModes mode) {
  const float distance = mode == SolarSystemHandler::SystemModes::Smart ? CustomDistant : Distant;
  return distance * DistantMultiplier();
}

float PlanetHandler::CurrentDistant() {
  return GetCurrentDistant(RootSystemMode());
}

float PlanetHandler::GetCurrentRadius(SolarSystemHandler::SystemModes mode) {
  const float radius = mode == SolarSystemHandler::SystemModes::Smart ? CustomRadius : Radius;
  return radius * DistantMultiplier() * 2.0f;
}

float PlanetHandler::CurrentRadius() {
  return GetCurrentRadius(RootSystemMode());
}

}  // namespace solar
