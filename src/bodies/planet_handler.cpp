#include "bodies/planet_handler.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_holder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <typeinfo>

#include "bodies/asteroid_handler.h"
#include "bodies/record_key.h"
#include "bodies/rock_looks.h"
#include "foundation/value_text.h"
#include "platform/app/file_system.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/rock_field.h"
#include "platform/render/rock_renderer.h"
#include "sky/sky_frame.h"
#include "sky/sky_model.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

// Longer chains of "as the body it orbits" than this can only be a loop of parents.
constexpr int kMaxMultiplierChain = 1024;

// A number from 1 to range - 1; 1 when the range holds no other. One draw either way, so the
// sequence of draws does not depend on the ranges.
int32_t DrawFromOneBelow(int32_t range) {
  return Random::Range(1, std::max(range, 2));
}

// The family's name with every "#" replaced by a drawn number, written over `name` (whose
// room is reused: a reset picks four names for each of many thousands of asteroids).
void PickFromFamily(std::string& name, const std::string& family, int32_t range) {
  std::array<char, 12> digits{};
  const char* end =
      std::to_chars(digits.data(), digits.data() + digits.size(), DrawFromOneBelow(range)).ptr;
  const std::string_view number(digits.data(), static_cast<size_t>(end - digits.data()));
  name.clear();
  for (char c : family) {
    if (c == '#') {
      name += number;
    } else {
      name += c;
    }
  }
}

// Three floats between a and b, drawn for x, y and z in that order.
Vec3 DrawVector(float a, float b) {
  const float x = Random::Range(a, b);
  const float y = Random::Range(a, b);
  const float z = Random::Range(a, b);
  return Vec3(x, y, z);
}

Vec3 DivideScale(Vec3 wanted, Vec3 have) {
  auto ratio = [](float want, float had) { return had != 0.0f ? want / had : want; };
  return Vec3(ratio(wanted.x, have.x), ratio(wanted.y, have.y), ratio(wanted.z, have.z));
}

// The turn Quat::Euler gives for the spin angles. Most bodies spin about the vertical; that
// one turn is built here, inline, with the same bits Euler would give it.
Quat SpinTurn(Vec3 spin) {
  if (spin.x == 0.0f && spin.z == 0.0f) return Quat::AngleUnitAxis(spin.y, Vec3::Up());
  return Quat::Euler(spin);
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
  if (AnimationEnabled) {
    SolarSystemHandler* root = GetSolarSystemHandler();
    if (root != nullptr && root->AnimationEnabled) UpdatePosition(*root);
  }
  if (ResulutionType != requestedResulutionType) ChangeResolution();
  if (SaveToFile) WriteDump();
  // Last: a rebuild or a level switch above has dressed this frame's batch already.
  if (dressing.UnderWay()) ContinueDressing();
}

void PlanetHandler::PrefetchForHook() const {
  // The level, then everything from the root's references just before the body's name to the
  // motion's own state, which comes last.
  constexpr std::ptrdiff_t kLine = 64;
  __builtin_prefetch(&ResulutionType);
  const char* last = reinterpret_cast<const char*>(&yROUND);
  for (const char* line = reinterpret_cast<const char*>(&Name) - kLine; line < last; line += kLine)
    __builtin_prefetch(line);
  __builtin_prefetch(last);
  __builtin_prefetch(&GetSceneObject().GetTransform());
}

void PlanetHandler::ContinueDressing() {
  RockLooks looks = AsteroidLooks();
  dressing.Continue(Time::FrameCount(), [&](AsteroidHandler& rock) { DressAsteroid(rock, looks); });
  RocksRedressed();
}

void PlanetHandler::RocksRedressed() {
  if (auto* field = GetSceneObject().GetComponent<RockField>()) field->MarkChanged();
}

// Inline, with the next: returned through memory, quaternions and vectors cost more than
// the arithmetic that makes them.
inline Quat PlanetHandler::Orientation() const {
  if (rotBool && axialBool) return currentAxial * currentRotation;
  if (rotBool) return currentRotation;
  if (axialBool) return currentAxial;
  return Quat::Identity();
}

inline Vec3d PlanetHandler::OrbitCentre(const SceneObject* parent,
                                        const SolarSystemHandler& root) const {
  // Not built yet: the body waits at the root's centre.
  return (parent != nullptr ? parent : &root.GetSceneObject())->GetTransform().PrecisePosition();
}

void PlanetHandler::UpdatePosition(SolarSystemHandler& root) {
  counter += 1.0f;
  const float timeMultiplier = TimeMultiplier(root);
  // Spin and orbit run with the date: backwards with it, and not at all at the end of its range.
  const float frameTime = Time::DeltaTime() * root.ClockShare();

  if (Rotation == 0.0f) {
    xROUND = 0.0f;
  } else {
    xROUND = WrapTurns(xROUND + motion.SpinStep(frameTime, Rotation, timeMultiplier));
  }
  if (TiltChanged()) UpdateSpinAxis();

  const bool isField = IsAsteroidField();
  SceneObject* parent = Parent.Get();
  // Taken now, with the scale mode and multipliers of this step, whenever the place is read.
  stepDistance = isField ? 0.0f : GetCurrentDistant(root.SystemMode, DistantMultiplier(root));
  // A slow clock stops the orbital progress, but the body stays where its orbit has brought it
  // rather than jumping back to its start direction.
  if (!isField && Period != 0.0f && parent != nullptr && timeMultiplier >= 1.0f)
    yROUND = WrapTurns(yROUND + motion.OrbitStep(frameTime, Period, timeMultiplier));

  // Through the scene object, whose transform getter is inline.
  Transform& transform = GetSceneObject().GetTransform();
  if (MovesBySky()) {
    transform.PlaceOnRead(nullptr);
    placesOnRead = false;
    Place(root, transform);
    return;
  }
  if (!placesOnRead) {
    transform.PlaceOnRead(this);
    placesOnRead = true;
  }
  transform.PlacementDue();
  // The body stays within its distance of its parent's centre and its own reach beyond: what
  // the view and the ray test before they ask for the place. Rounding of the float offset is
  // allowed for.
  if (!(transform.LocalScale() == extentScale)) MeasureBoundExtent();
  Transform& centre = (parent != nullptr ? parent : &root.GetSceneObject())->GetTransform();
  transform.SetBound(&centre, stepDistance * (1.0f + 1e-5f) + boundExtent);
}

void PlanetHandler::MeasureBoundExtent() {
  const SceneObject& self = GetSceneObject();
  const Transform& transform = self.GetTransform();
  const Vec3 scale = transform.WorldScaleUnplaced();
  const float size = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  float reach = 0.0f;
  if (const auto* holder = self.GetComponent<MeshHolder>(); holder != nullptr && holder->mesh) {
    if (holder->mesh.get() != extentMesh) {
      extentMesh = holder->mesh.get();
      extentMeshRadius = 0.0f;
      for (const Vec3& p : extentMesh->positions)
        extentMeshRadius = std::max(extentMeshRadius, p.Length());
    }
    reach = extentMeshRadius;
  }
  if (const auto* sphere = self.GetComponent<SphereCollider>())
    reach = std::max(reach, sphere->center.Length() + sphere->radius);
  if (const auto* box = self.GetComponent<BoxCollider>())
    reach = std::max(reach, box->center.Length() + 0.5f * box->size.Length());
  // A little over, for the rounding of the products the users of the bound work out.
  boundExtent = reach * size * (1.0f + 1e-5f);
  extentScale = transform.LocalScale();
}

void PlanetHandler::PlaceNow(Transform& transform) {
  if (SolarSystemHandler* root = GetSolarSystemHandler()) Place(*root, transform);
}

void PlanetHandler::Place(SolarSystemHandler& root, Transform& transform) {
  const Vec3 spin = motion.Spin(RotationAxial) * xROUND;
  currentRotation = spin == Vec3::Zero() ? Quat::Identity() : SpinTurn(spin);

  const bool isField = IsAsteroidField();
  const SceneObject* parent = Parent.Get();
  const Vec3d centre = OrbitCentre(parent, root);
  // The offset from the parent is small beside a far parent's place: it is worked out in
  // float, and only added to the parent's place in double.
  Vec3 offset = Vec3::Zero();
  if (!isField) offset = motion.Direction(Direction) * stepDistance;
  Quat orientation = Orientation();

  if (!isField && Period != 0.0f && parent != nullptr) {
    // The orbit carries the body and turns it about the parent's centre, as a rotation about
    // that point would; composed here, the transform is written once.
    const Vec3 axis = motion.Orbit(Direction, PeriodDirection, [this] { return OrbitalAxis(); });
    if (motion.OrbitTurns()) {
      const Quat turn = Quat::AngleUnitAxis(yROUND, axis);
      offset = turn * offset;
      orientation = turn * orientation;
    }
  }
  Vec3d place = centre + Vec3d(offset);
  if (MovesBySky()) {
    ApplySky(root, place, orientation);
    if (trueSphere) UpdateTrueSphere(root, place, centre);
  } else {
    trueSphereDue = true;
  }
  transform.SetPrecisePositionAndRotation(place, orientation);
}

void PlanetHandler::OnDestroy() {
  // The transform and the sphere outlive this behaviour when only the behaviour goes.
  if (placesOnRead) GetSceneObject().GetTransform().PlaceOnRead(nullptr);
  placesOnRead = false;
  if (TrueSphere* sphere = trueSphere.Get()) sphere->source = nullptr;
}

void PlanetHandler::RefreshTrueSphere() {
  const Transform& transform = GetSceneObject().GetTransform();
  transform.Settle();
  if (!trueSphereDue) return;
  trueSphereDue = false;
  SolarSystemHandler* root = GetSolarSystemHandler();
  if (root == nullptr) return;
  // Measured from the parent's sphere, which must be up to date first.
  PlanetHandler* parent = roundAbout();
  if (parent != nullptr && parent != this) {
    if (const TrueSphere* around = parent->trueSphere.Get()) around->Refresh();
  }
  UpdateTrueSphere(*root, transform.PrecisePosition(), OrbitCentre(Parent.Get(), *root));
}

void PlanetHandler::UpdateTrueSphere(SolarSystemHandler& root, Vec3d place, Vec3d centre) {
  TrueSphere* sphere = trueSphere.Get();
  if (sphere == nullptr) return;
  Vec3d offset;
  if (skyTrueOffset) {
    offset = *skyTrueOffset;
    skyTrueOffset.reset();
  } else {
    const Vec3d drawn = place - centre;
    const double length = drawn.Length();
    const double distance =
        root.SystemMode == SolarSystemHandler::SystemModes::Realistic
            ? length
            : static_cast<double>(GetCurrentDistant(SolarSystemHandler::SystemModes::Realistic,
                                                    DistantMultiplier(root)));
    if (length > 0.0) offset = drawn * (distance / length);
  }
  PlanetHandler* parent = roundAbout();
  const TrueSphere* around =
      parent != nullptr && parent != this ? parent->trueSphere.Get() : nullptr;
  const Vec3d base = around != nullptr && around->known
                         ? Vec3d(around->centre[0], around->centre[1], around->centre[2])
                         : centre;
  const Vec3d at = base + offset;
  sphere->centre = {at.x, at.y, at.z};
  sphere->radius = TrueRadius(root);
  sphere->known = true;
}

double PlanetHandler::TrueRadius(SolarSystemHandler& root) {
  const double mean = static_cast<double>(Radius) * static_cast<double>(DistantMultiplier(root));
  return mean * EquatorPerMeanRadius(Flattening);
}

PlanetHandler::SkyTheories* PlanetHandler::ReadSkyTheories() {
  if (SkyOrbit.empty() && SkySpin.empty()) {
    sky.reset();
    return nullptr;
  }
  if (sky && sky->orbitText == SkyOrbit && sky->spinText == SkySpin) return sky.get();
  if (!sky) sky = std::make_unique<SkyTheories>();
  sky->orbitText = SkyOrbit;
  sky->spinText = SkySpin;
  sky->orbit = SkyOrbit.empty() ? std::nullopt : OrbitTheory::Read(SkyOrbit);
  sky->spin = SkySpin.empty() ? std::nullopt : BodyRotation::Read(SkySpin);
  return sky.get();
}

const OrbitTheory* PlanetHandler::SkyOrbitTheory() {
  const SkyTheories* theories = ReadSkyTheories();
  return theories != nullptr && theories->orbit ? &*theories->orbit : nullptr;
}

const BodyRotation* PlanetHandler::SkyRotation() {
  const SkyTheories* theories = ReadSkyTheories();
  return theories != nullptr && theories->spin ? &*theories->spin : nullptr;
}

Vec3d PlanetHandler::SkyOffsetKm() {
  SolarSystemHandler* root = GetSolarSystemHandler();
  const OrbitTheory* orbit = SkyOrbitTheory();
  if (root == nullptr || orbit == nullptr) return {};
  PlanetHandler* parent = roundAbout();
  return root->SkyNow().Offset(*orbit, parent != nullptr ? parent->SkyRotation() : nullptr);
}

Vec3 PlanetHandler::NorthPole() const {
  return GetTransform().Rotation() * Vec3::Up();
}

Vec3 PlanetHandler::PrimeMeridian() const {
  // Longitude 0 of a body's map lies along the mesh's local -x.
  return GetTransform().Rotation() * -Vec3::Right();
}

namespace {

Vec3 ToWorldFloat(Vec3d ecliptic) {
  const Vec3d world = SkyFrame::ToWorld(ecliptic);
  return Vec3(static_cast<float>(world.x), static_cast<float>(world.y),
              static_cast<float>(world.z));
}

// The turn that puts the map's north pole (local +y) on pole and its longitude 0 (local -x)
// on meridian, both on the J2000 ecliptic.
Quat TurnOfPoleAndMeridian(Vec3d pole, Vec3d meridian) {
  const Vec3 up = ToWorldFloat(pole).Normalized();
  const Vec3 right = -ToWorldFloat(meridian).Normalized();
  return Quat::LookRotation(Cross(right, up), up);
}

}  // namespace

void PlanetHandler::ApplySky(SolarSystemHandler& root, Vec3d& place, Quat& orientation) {
  const SkyTheories* theories = ReadSkyTheories();
  if (theories == nullptr) return;
  SkyModel& model = root.SkyNow();
  skyPlacedAt = model.Utc();
  const double tt = model.Tt();
  if (theories->spin) {
    orientation = TurnOfPoleAndMeridian(theories->spin->Pole(tt), theories->spin->Meridian(tt));
  }
  if (!theories->orbit || IsAsteroidField()) return;

  PlanetHandler* parentBody = roundAbout();
  if (parentBody != nullptr && parentBody != this && parentBody->skyPlacedAt != model.Utc() &&
      (!parentBody->SkyOrbit.empty() || !parentBody->SkySpin.empty())) {
    parentBody->PlaceBySky(root);
  }
  const Vec3d centre = OrbitCentre(Parent.Get(), root);
  const Vec3d offset =
      model.Offset(*theories->orbit, parentBody != nullptr ? parentBody->SkyRotation() : nullptr);
  if (const std::optional<Vec3d> placed = SkyScaleNow(root).Place(centre, offset)) {
    place = *placed;
    skyTrueOffset = SkyFrame::ToWorld(offset) *
                    (static_cast<double>(DistantMultiplier(root)) / kKilometresPerUnit);
  }
}

PlanetHandler::SkyScale PlanetHandler::SkyScaleNow(SolarSystemHandler& root) {
  SkyScale scale;
  scale.directionOnly = root.SystemMode == SolarSystemHandler::SystemModes::Smart;
  scale.factor =
      scale.directionOnly
          ? static_cast<double>(GetCurrentDistant(root.SystemMode, DistantMultiplier(root)))
          : static_cast<double>(DistantMultiplier(root)) / kKilometresPerUnit;
  return scale;
}

std::optional<Vec3d> PlanetHandler::SkyScale::Place(Vec3d centre, Vec3d offsetKm) const {
  const Vec3d offset = SkyFrame::ToWorld(offsetKm);
  const double length = offset.Length();
  if (!(length > 0.0) || !std::isfinite(length)) return std::nullopt;
  const double along = directionOnly ? factor / length : factor;
  auto at = [&](double c, double o) {
    constexpr auto kLargest = static_cast<double>(kLargestExtent);
    const double value = c + o * along;
    return std::isnan(value) ? 0.0 : std::clamp(value, -kLargest, kLargest);
  };
  return Vec3d(at(centre.x, offset.x), at(centre.y, offset.y), at(centre.z, offset.z));
}

std::optional<Vec3> PlanetHandler::SkyScale::Place(Vec3 centre, Vec3d offsetKm) const {
  const std::optional<Vec3d> place = Place(Vec3d(centre), offsetKm);
  if (!place) return std::nullopt;
  const Vec3 rounded = place->ToFloat();
  return Vec3(Bounded(rounded.x), Bounded(rounded.y), Bounded(rounded.z));
}

void PlanetHandler::PlaceBySky(SolarSystemHandler& root) {
  Transform& transform = GetSceneObject().GetTransform();
  Vec3d place = transform.PrecisePosition();
  Quat orientation = transform.Rotation();
  ApplySky(root, place, orientation);
  if (trueSphere) UpdateTrueSphere(root, place, OrbitCentre(Parent.Get(), root));
  transform.SetPrecisePositionAndRotation(place, orientation);
}

float PlanetHandler::WrapTurns(double degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  if (std::abs(degrees) > 360.0) degrees = std::fmod(degrees, 360.0);
  return static_cast<float>(degrees);
}

float PlanetHandler::Bounded(float value) {
  if (std::isnan(value)) return 0.0f;
  return std::clamp(value, -kLargestExtent, kLargestExtent);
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

Vec3 PlanetHandler::OrbitalAxis() const {
  const Vec3 n = Direction.Normalized();
  const Vec3 p = PeriodDirection.Normalized();
  Vec3 w = p;
  if (n == p) w = n == Vec3::Up() ? Vec3::Right() : Vec3::Up();
  const Vec3 axis = -Cross(n, w);
  // Opposite directions span no plane. The body still orbits: about the vertical, counter-
  // clockwise seen from above, or about the horizontal when it stands straight above or below.
  if (axis == Vec3::Zero() && !(n == Vec3::Zero())) {
    return n == Vec3::Up() || n == -Vec3::Up() ? -Cross(n, Vec3::Right()) : -Vec3::Up();
  }
  return axis;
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
  record += GetStrData("SkyOrbit", SkyOrbit);
  record += GetStrData("SkySpin", SkySpin);
  record += GetStrData("Flattening", Flattening);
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
    SetWorldScale(Vec3::One() * Bounded(ScaleRate));
    CreateAsteroids(AsteroidaCount, MeshName, AsteroidaMeshRnd, MaterialName, AsteroidaNaterialRnd,
                    TextureName, AsteroidaTextureRnd, TextureName, AsteroidaNormalRnd,
                    AsteroidaSizeMin, AsteroidaSizeMax, AsteroidaAngleMin, AsteroidaAngleMax);
    return;
  }
  // The description's radius is the mean one (the sphere of the same volume): a flattened
  // globe's equator reaches beyond it and its poles fall short. The mesh's pole is its y axis,
  // which the body's orientation turns onto its pole; the largest axis (the body's size) is
  // the equator's diameter.
  const float mean = Bounded(CurrentRadius() * ScaleRate);
  const float equator = Bounded(mean * static_cast<float>(EquatorPerMeanRadius(Flattening)));
  const float polar = equator * (1.0f - BoundedFlattening(Flattening));
  SetWorldScale(Vec3(equator, polar, equator));
  if (TextureName.empty()) TextureName = Name;
  if (!trueSphere && Category != "Ring") {
    TrueSphere* own = self.GetComponent<TrueSphere>();
    trueSphere = own != nullptr ? own : &self.AddComponent<TrueSphere>();
    trueSphere->source = this;
  }
  ChangeResolution();
}

float PlanetHandler::BoundedFlattening(float flattening) {
  // A value that is no number at all leaves the globe round.
  if (!(flattening > 0.0f)) return 0.0f;
  return std::min(flattening, kMostFlattening);
}

double PlanetHandler::EquatorPerMeanRadius(float flattening) {
  // Equator a and pole a (1 - f) hold the volume of the mean radius R: R^3 = a^3 (1 - f).
  return 1.0 / std::cbrt(1.0 - static_cast<double>(BoundedFlattening(flattening)));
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
  for (PlanetHandler* body : BodiesBelow(root)) {
    if (matches(body->GetSceneObject())) {
      Parent = &body->GetSceneObject();
      return;
    }
  }
}

void PlanetHandler::SetWorldScale(Vec3 target) {
  GetTransform().SetLocalScale(DivideScale(target, GetTransform().WorldScale()));
}

void PlanetHandler::ChangeResolution() {
  requestedResulutionType = ResulutionType;
  SceneObject& self = GetSceneObject();
  if (Category == "AsteroidField") {
    // The field draws nothing itself; its asteroids keep their picks at the new levels.
    lastResulutionType = CurrentResulutionType();
    DressOverFrames(AsteroidChildren());
    return;
  }
  const Mesh* mesh = GetMeshByName(MeshName.empty() ? Name : MeshName, CurrentMeshResulutionType());
  const bool solid = Category != "Ring" && Category != "Clouds";
  SetMesh(self, mesh);
  SetCollider(self, solid, solid);
  // A flattened globe is clicked where it shows, not on the sphere round its equator.
  if (auto* collider = self.GetComponent<SphereCollider>()) {
    collider->ellipsoid = BoundedFlattening(Flattening) > 0.0f;
  }
  const Material* material = GetMaterialByName(MaterialName, CurrentResulutionType());
  ChangeMaterial(TextureName.empty() ? Name : TextureName, self, material);
  MeasureBoundExtent();
}

void PlanetHandler::CreateAsteroids(int32_t count, const std::string& meshName, int32_t meshRnd,
                                    const std::string& materialName, int32_t materialRnd,
                                    const std::string& textureName, int32_t textureRnd,
                                    const std::string& normalName, int32_t normalRnd, float sizeMin,
                                    float sizeMax, float angleMin, float angleMax) {
  if (GetTransform().WorldScale() == Vec3::Zero()) return;
  sizeMul = Radius != 0.0f ? CurrentRadius() / Radius : 1.0f;
  count = std::min(count, IsMobil() ? kMaxAsteroidsOnPhone : kMaxAsteroids);
  // The field draws its rocks all together.
  if (GetSceneObject().GetComponent<RockField>() == nullptr) {
    GetSceneObject().AddComponent<RockField>();
  }

  std::vector<AsteroidHandler*> asteroids = AsteroidChildren();
  if (static_cast<int64_t>(asteroids.size()) != std::max<int64_t>(count, 0)) {
    // Last first: each then leaves the end of the field's children, at no cost to the rest.
    for (auto old = asteroids.rbegin(); old != asteroids.rend(); ++old)
      GetScene().Destroy((*old)->GetSceneObject());
    asteroids.clear();
    for (int32_t i = 0; i < count; ++i) asteroids.push_back(&MakeAsteroid(i));
  }

  // The field's shown diameter and its ring, the same for every asteroid.
  const float d = CurrentRadius();
  const RingPlace ring{GetTransform().Position(), Direction.Normalized() * CurrentDistant()};
  for (AsteroidHandler* asteroid : asteroids) {
    PickFromFamily(asteroid->mesh_Name, meshName, meshRnd);
    PickFromFamily(asteroid->material_Name, materialName, materialRnd);
    PickFromFamily(asteroid->texture_Name, textureName, textureRnd);
    PickFromFamily(asteroid->normal_Name, normalName, normalRnd);
    const Vec3 size = DrawVector(sizeMin, sizeMax) * sizeMul;
    asteroid->size = Vec3(Bounded(size.x), Bounded(size.y), Bounded(size.z));
    asteroid->angle = WrapTurns(Random::Range(angleMin, angleMax));
    asteroid->dist = DrawVector(-d, d);
    asteroid->Radius = d;
    PlaceAsteroid(*asteroid, ring);
  }
  DressOverFrames(asteroids);
}

void PlanetHandler::DressOverFrames(const std::vector<AsteroidHandler*>& asteroids) {
  RockLooks looks = AsteroidLooks();
  dressing.Restart(asteroids, Time::FrameCount(),
                   [&](AsteroidHandler& rock) { DressAsteroid(rock, looks); });
  RocksRedressed();
}

AsteroidHandler& PlanetHandler::MakeAsteroid(int32_t index) {
  SceneObject& self = GetSceneObject();
  SceneObject& object = GetScene().CreateObject(self.Name() + "_" + std::to_string(index));
  auto& asteroid = object.AddComponent<AsteroidHandler>();
  asteroid.Parent = &self;
  object.GetTransform().SetParent(&GetTransform());
  return asteroid;
}

void PlanetHandler::PlaceAsteroid(AsteroidHandler& asteroid, const RingPlace& ring) {
  Transform& transform = asteroid.GetTransform();
  const Vec3 centre = ring.centre;
  transform.SetLocalScale(Vec3::One());
  asteroid.lossyScale = transform.WorldScale();
  asteroid.globalScale = asteroid.size;
  asteroid.Direction = Direction;
  transform.SetLocalScale(DivideScale(asteroid.globalScale, asteroid.lossyScale));
  transform.SetPosition(centre + asteroid.dist + ring.offset);
  transform.RotateAround(centre, Vec3::Up(), asteroid.angle);
  // Tumbling on from the new place, at the speed it has now.
  if (asteroid.HasStarted()) asteroid.Tumble(Time::TimeSinceStart());
}

void PlanetHandler::DressAsteroid(AsteroidHandler& asteroid, RockLooks& looks) {
  SceneObject& object = asteroid.GetSceneObject();
  const RockLook look = looks.For(asteroid);
  // Drawn with the field's other rocks, unless its material lights the scene or is see-through.
  if (object.GetComponent<MeshRenderer>() == nullptr &&
      (look.material == nullptr || RockField::Draws(*look.material))) {
    object.AddComponent<RockRenderer>();
  }
  SetMesh(object, look.mesh);
  SetCollider(object, true, true);
  ChangeMaterial(object, look.material, look.diffuse, look.normal, look.bump);
}

RockLooks PlanetHandler::AsteroidLooks() const {
  return RockLooks(CurrentResulutionType(), CurrentMeshResulutionType(),
                   CurrentTextureResulutionType());
}

std::vector<AsteroidHandler*> PlanetHandler::AsteroidChildren(size_t limit) const {
  std::vector<AsteroidHandler*> found;
  // Depth first, like a search of the hierarchy, but stopping as soon as enough are found.
  auto visit = [&](auto& self, const Transform& transform) -> void {
    for (const Transform* child : transform.Children()) {
      if (found.size() >= limit) return;
      const SceneObject& object = child->GetSceneObject();
      if (!object.ActiveSelf()) continue;
      if (auto* asteroid = object.GetComponent<AsteroidHandler>()) found.push_back(asteroid);
      self(self, *child);
    }
  };
  if (GetSceneObject().ActiveInHierarchy()) visit(visit, GetTransform());
  return found;
}

std::vector<PlanetHandler*> PlanetHandler::BodiesBelow(SceneObject& top) {
  std::vector<PlanetHandler*> found;
  auto visit = [&](auto& self, SceneObject& object) -> void {
    if (!object.ActiveSelf() || object.GetComponent<AsteroidHandler>() != nullptr) return;
    for (const auto& component : object.Components()) {
      // No kind derives from PlanetHandler: its type tells without a search of the class tree.
      const Component& held = *component;
      if (typeid(held) != typeid(PlanetHandler)) continue;
      auto* body = static_cast<PlanetHandler*>(component.get());
      if (body->IsAlive()) found.push_back(body);
    }
    for (Transform* child : object.GetTransform().Children()) self(self, child->GetSceneObject());
  };
  if (top.ActiveInHierarchy()) visit(visit, top);
  return found;
}

Ref<SceneObject> PlanetHandler::SubTarget() {
  if (subIndex < 0) return {};
  const auto index = static_cast<size_t>(subIndex);
  const std::vector<AsteroidHandler*> asteroids = AsteroidChildren(index + 1);
  if (index >= asteroids.size()) return {};
  return Ref<SceneObject>(asteroids[index]->GetSceneObject());
}

Ref<SceneObject> PlanetHandler::NextSubTarget() {
  const int32_t next = subIndex + 1;
  // Whether there are at least `next` asteroids is all the step needs to know.
  const std::vector<AsteroidHandler*> asteroids = AsteroidChildren(static_cast<size_t>(next));
  if (asteroids.empty()) return {};
  subIndex = next <= static_cast<int32_t>(asteroids.size()) ? 0 : next;
  return SubTarget();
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
  if (auto* root = GetSolarSystemHandler()) return DistantMultiplier(*root);
  PlanetHandler* source = MultiplierSource(&PlanetHandler::DistantMetric);
  return source != nullptr ? source->DistantCustomMultiplier : 1.0f;
}

float PlanetHandler::DistantMultiplier(const SolarSystemHandler& root) {
  if (PlanetHandler* source = MultiplierSource(&PlanetHandler::DistantMetric)) {
    return source->DistantCustomMultiplier;
  }
  return root.DistantCustomMultiplier;
}

float PlanetHandler::TimeMultiplier() {
  if (auto* root = GetSolarSystemHandler()) return TimeMultiplier(*root);
  PlanetHandler* source = MultiplierSource(&PlanetHandler::TimeMetric);
  return source != nullptr ? source->TimeCustomMultiplier : 1.0f;
}

float PlanetHandler::TimeMultiplier(const SolarSystemHandler& root) {
  if (PlanetHandler* source = MultiplierSource(&PlanetHandler::TimeMetric)) {
    return source->TimeCustomMultiplier;
  }
  return root.TimeCustomMultiplier;
}

SolarSystemHandler::SystemModes PlanetHandler::RootSystemMode() {
  auto* root = GetSolarSystemHandler();
  return root != nullptr ? root->SystemMode : SolarSystemHandler::SystemModes::Realistic;
}

float PlanetHandler::GetCurrentDistant(SolarSystemHandler::SystemModes mode) {
  return GetCurrentDistant(mode, DistantMultiplier());
}

float PlanetHandler::GetCurrentDistant(SolarSystemHandler::SystemModes mode,
                                       float multiplier) const {
  float distance = Distant;
  if (mode == SolarSystemHandler::SystemModes::Smart) {
    // The compressed layout marks the bodies it does not place (rings and cloud layers at their
    // planet's centre, bodies orbiting the root) with -1; taken as a distance, that would push
    // a cloud layer off its planet.
    distance = CustomDistant < 0.0f ? 0.0f : CustomDistant;
  }
  return Bounded(distance * multiplier);
}

float PlanetHandler::CurrentDistant() {
  return GetCurrentDistant(RootSystemMode());
}

float PlanetHandler::GetCurrentRadius(SolarSystemHandler::SystemModes mode) {
  const float radius = mode == SolarSystemHandler::SystemModes::Smart ? CustomRadius : Radius;
  return Bounded(radius * DistantMultiplier() * 2.0f);
}

float PlanetHandler::CurrentRadius() {
  return GetCurrentRadius(RootSystemMode());
}

}  // namespace solar
