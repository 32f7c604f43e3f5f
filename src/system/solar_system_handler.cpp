#include "system/solar_system_handler.h"

#include <algorithm>
#include <cmath>

#include "bodies/planet_handler.h"
#include "platform/app/file_system.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/resources/resource_store.h"
#include "system/line_reader.h"

namespace solar {
namespace {

constexpr int32_t kRecordsPerFrame = 10;
constexpr int32_t kResetsPerFrame = 10;
constexpr std::string_view kRecordObjectName = "Creating";
constexpr std::string_view kClockStoppedMessage =
    "Time stops here: the sky is shown from 1800-01-01 to 2201-01-01.";

// The kinds of body whose real sizes and distances set the Smart scale.
bool CountsForExtremes(const std::string& category) {
  return category == "Star" || category == "Planet" || category == "Moon" ||
         category == "AsteroidField";
}

// A compressed value that came out as no number (a root of a negative size or gap) shows as
// nothing rather than poisoning every position computed from it; one too large to draw is held
// at the largest that can be.
float NumberOrZero(float value) {
  return std::isfinite(value) ? PlanetHandler::Bounded(value) : 0.0f;
}

std::string ResetProgress(size_t total, size_t count) {
  return "Refresh system... " + std::to_string(total) + " / " + std::to_string(count);
}

// Orders children by orbital distance, nearest first; a distance that is not a number (or a
// child that is gone) comes before every number. Each child's distance is read once, not at
// every comparison.
bool NearerOrbit(float a, float b) {
  if (std::isnan(a)) return !std::isnan(b);
  return !std::isnan(b) && a < b;
}

// The same with each child's distance given beside it, in the children's order.
void SortByOrbit(std::vector<Ref<SceneObject>>& children, const std::vector<float>& distances) {
  struct Keyed {
    float distance;
    Ref<SceneObject> child;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(children.size());
  bool sorted = true;
  for (size_t i = 0; i < children.size(); ++i) {
    Ref<SceneObject>& child = children[i];
    const float distance = child ? distances[i] : std::nanf("");
    // Descriptions list moons outwards, nearly always: a list already in order without ties
    // has only the one order, and is left as it is.
    if (!keyed.empty() && !NearerOrbit(keyed.back().distance, distance)) sorted = false;
    keyed.push_back({distance, std::move(child)});
  }
  if (!sorted) {
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b) { return NearerOrbit(a.distance, b.distance); });
  }
  for (size_t i = 0; i < keyed.size(); ++i) children[i] = std::move(keyed[i].child);
}

// The part of the seconds asked of the clock that it ran, signed by its direction. A whole step
// is exactly 1 or -1, so a clock running forwards leaves every body's step as it was.
float ShareRun(bool ranAll, bool backwards, double ran, double asked) {
  const float sign = backwards ? -1.0f : 1.0f;
  if (ranAll || !(std::abs(asked) > 0.0)) return sign;
  return sign * static_cast<float>(std::clamp(ran / asked, 0.0, 1.0));
}

void SortByOrbit(std::vector<Ref<SceneObject>>& children) {
  std::vector<float> distances;
  distances.reserve(children.size());
  for (const Ref<SceneObject>& child : children) {
    const PlanetHandler* body = child ? child->GetComponent<PlanetHandler>() : nullptr;
    distances.push_back(body != nullptr ? body->Distant : std::nanf(""));
  }
  SortByOrbit(children, distances);
}

void SortChildren(ParentMap& parents) {
  for (auto& [name, children] : parents) SortByOrbit(children);
}

}  // namespace

void SolarSystemHandler::Start() {
  DEFAULTResulutionType = ResulutionType;
  RefreshTargetObjects();
  if (Targets->Empty()) GenerateByFile = AutoGenerateByFile;
}

void SolarSystemHandler::Update() {
  if (AnimationEnabled) AdvanceClock();
  if (GenerateByFile || GenerateByFileAdditive) {
    if (GenerateByFileAdditive) {
      GenerateByFileAdditive = false;
      StartTask(GeneratePlanets(""));
    } else {
      Targets = std::make_shared<TargetMap>();
      SharedMeshes.clear();
      GenerateByFile = false;
      GenerateByFileAdditive = false;
      StartTask(DestroyAllObject(nullptr));
    }
  }
  if (GenerateToFile) GenerateFile(FileName);
  if (RecalcMinMax || ResetAll) {
    RefreshTargetObjects();
    RecalcMinMax = false;
    RecalculateCustomData();
    if (ResetAll) {
      ResetAll = false;
      RequestReset();
    }
  }
}

void SolarSystemHandler::AdvanceClock() {
  const double seconds =
      static_cast<double>(Time::DeltaTime()) * static_cast<double>(TimeCustomMultiplier);
  // Told once for each time the clock comes to an end, however long it is held there; set
  // back into the range since the last frame, it may come to an end again.
  if (!Clock.Stopped()) clockEndTold = false;
  const double before = Clock.SecondsSinceEpoch();
  const double asked = Clock.Backwards() ? -seconds : seconds;
  const bool moved = Clock.Advance(asked);
  clockShare = ShareRun(moved, Clock.Backwards(), Clock.SecondsSinceEpoch() - before, asked);
  if (!moved && !clockEndTold) {
    clockEndTold = true;
    LogOut(kClockStoppedMessage);
  }
}

void SolarSystemHandler::LogOut(std::string_view text) {
  if (UiText* element = TextObject.Get()) element->SetText(text);
}

std::pair<Ref<SceneObject>, Ref<PlanetHandler>> SolarSystemHandler::CreateRecord() {
  SceneObject& object = GetScene().CreateObject(std::string(kRecordObjectName));
  PlanetHandler& body = object.AddComponent<PlanetHandler>();
  return {Ref<SceneObject>(object), Ref<PlanetHandler>(body)};
}

Task SolarSystemHandler::GeneratePlanets(std::string) {
  LogOut("Loading system data...");
  GenerateByFile = false;
  const std::string* stored = GetRuntime().Resources().Text("SolarSystemData");
  if (stored == nullptr) {
    LogOut("No system data: the resource \"SolarSystemData\" is missing.");
    co_return;
  }
  // The task's own copy: the store may serve another text while the load runs.
  const std::string text = *stored;
  co_yield NextFrame{};

  int32_t recordCounter = 1;
  yieldCount = kRecordsPerFrame;
  yieldCountStart = kRecordsPerFrame;
  co_yield NextFrame{};

  LogOut("Generate objects... " + std::to_string(recordCounter));
  auto [object, body] = CreateRecord();
  LineReader reader(text);
  std::string_view line;
  // A text without "END" ends where the text ends.
  bool more = reader.Next(line);
  while (more && line != "END") {
    if (!body) std::tie(object, body) = CreateRecord();  // the open record was destroyed
    if (line == "CREATE") {
      object->GetTransform().SetParent(&GetTransform());
      body->AddParameter(line);
      if (object) RefreshTargetAdd(*object);
      if (--yieldCount <= 0) {
        LogOut("Generate objects... " + std::to_string(recordCounter));
        yieldCount = yieldCountStart;
        co_yield NextFrame{};
      }
      std::tie(object, body) = CreateRecord();
      ++recordCounter;
    } else if (!TrimBlanks(line).empty()) {
      body->AddParameter(line);
    }
    more = reader.Next(line);
  }

  if (object && object->Name() == kRecordObjectName) GetScene().Destroy(*object);
  co_yield NextFrame{};

  LogOut("Refresh system...");
  RefreshTargetFinish();
  co_yield NextFrame{};

  ResetAll = true;
}

Task SolarSystemHandler::DestroyAllObject(SceneObject*) {
  co_await GeneratePlanets("");
  co_yield NextFrame{};
}

std::string SolarSystemHandler::DumpText() {
  std::string dump;
  for (PlanetHandler* body : GetSceneObject().GetComponentsInChildren<PlanetHandler>()) {
    dump += body->GetPlanetData();
    dump += '\n';
  }
  return dump;
}

FileWriteResult SolarSystemHandler::GenerateFile(const std::string& fileName) {
  GenerateToFile = false;
  const FileWriteResult written = FileSystem::AppendAllText(fileName, DumpText());
  if (!written.ok) LogOut("Could not write " + fileName + ": " + written.error);
  return written;
}

size_t SolarSystemHandler::AddToParents(ParentMap& parents, SceneObject& object,
                                        PlanetHandler& body) {
  // Top-level bodies (orbiting the root) and bodies without a parent are in no list.
  SceneObject* parent = body.Parent.Get();
  if (parent == nullptr || parent == &GetSceneObject()) return parents.Size();
  const size_t at = parents.IndexOfOrAdd(parent->Name());
  parents.At(at).second.emplace_back(object);
  return at;
}

void SolarSystemHandler::RefreshTargetObjects() {
  ++TargetsChanged;
  const std::vector<PlanetHandler*> bodies = PlanetHandler::BodiesBelow(GetSceneObject());
  auto parents = std::make_shared<ParentMap>();
  // A rebuild usually finds the bodies the last one did.
  parents->Reserve(Parents ? Parents->Size() : 0);
  // Each child's distance beside it for the sort, read from the body in hand.
  std::vector<std::vector<float>>& distances = rebuildDistances_;
  distances.clear();
  for (PlanetHandler* body : bodies) {
    const size_t at = AddToParents(*parents, body->GetSceneObject(), *body);
    if (at == parents->Size()) continue;
    if (at == distances.size()) distances.emplace_back();
    distances[at].push_back(body->Distant);
  }
  // The registry in place stays when it holds what a new one would: its holders see the same
  // entries either way, and those that follow it need not read it again (after a load, the
  // loader has registered every body already).
  if (!Targets || !RegistryMatches(*Targets, bodies)) {
    auto targets = std::make_shared<TargetMap>();
    targets->Reserve(bodies.size());
    for (PlanetHandler* body : bodies) {
      SceneObject& object = body->GetSceneObject();
      // The first body of a name keeps it; a later namesake is reachable only through its
      // parent.
      targets->TryAdd(object.Name(), Ref<SceneObject>(object));
    }
    Targets = std::move(targets);
  }
  Parents = std::move(parents);
  RefreshParentsObjects();
}

bool SolarSystemHandler::RegistryMatches(const TargetMap& targets,
                                         const std::vector<PlanetHandler*>& bodies) {
  size_t next = 0;
  for (const PlanetHandler* body : bodies) {
    const SceneObject& object = body->GetSceneObject();
    const std::string& name = object.Name();
    if (next < targets.Size()) {
      const auto& [key, registered] = targets.At(next);
      if (registered.Get() == &object && key == name) {
        ++next;
        continue;
      }
    }
    // A namesake of a body met before is left out, of a rebuild as of the registry.
    if (targets.IndexOf(name) >= next) return false;
  }
  return next == targets.Size();
}

void SolarSystemHandler::RefreshTargetAdd(SceneObject& object) {
  Targets->TryAdd(object.Name(), Ref<SceneObject>(object));
  if (PlanetHandler* body = object.GetComponent<PlanetHandler>())
    AddToParents(*Parents, object, *body);
}

void SolarSystemHandler::RefreshTargetFinish() {
  SortChildren(*Parents);
}

void SolarSystemHandler::RefreshParentsObjects() {
  // The distances the rebuild read beside each list, when it left them; otherwise each child's
  // own.
  if (rebuildDistances_.size() == Parents->Size()) {
    for (size_t i = 0; i < Parents->Size(); ++i)
      SortByOrbit(Parents->At(i).second, rebuildDistances_[i]);
  } else {
    SortChildren(*Parents);
  }
  rebuildDistances_.clear();
}

void SolarSystemHandler::AddTargetObject(SceneObject& object) {
  Targets->TryAdd(object.Name(), Ref<SceneObject>(object));
  ++TargetsChanged;
}

SceneObject* SolarSystemHandler::FindTarget(std::string_view name) const {
  const Ref<SceneObject>* found = Targets->Find(name);
  return found != nullptr ? found->Get() : nullptr;
}

void SolarSystemHandler::RequestReset() {
  if (resetRun_) {
    // A reset started in this frame over the registry in place, ended already or not, has
    // given every body what a second walk would give it again.
    if (resetRun_->startFrame == Time::FrameCount() && resetRun_->targets == Targets) return;
    if (!resetRun_->ended) {
      resetRun_->restart = true;
      return;
    }
  }
  StartTask(ResetAllObject());
}

Task SolarSystemHandler::ResetAllObject() {
  auto run = std::make_shared<ResetRun>();
  run->startFrame = Time::FrameCount();
  resetRun_ = run;
  // Marks the run ended however the task ends, also when it is dropped with its object.
  struct EndOfRun {
    std::shared_ptr<ResetRun> run;
    ~EndOfRun() { run->ended = true; }
  } endOfRun{run};

  run->restart = true;
  std::shared_ptr<TargetMap> targets;
  size_t total = 0;
  size_t i = 0;
  int32_t batch = kResetsPerFrame;
  while (run->restart || i < total) {
    if (run->restart) {
      // The map in place now, even if a rebuild replaces it meanwhile; bodies registered after
      // the start are left to the next request.
      run->restart = false;
      run->targets = targets = Targets;
      total = targets->Size();
      i = 0;
      batch = kResetsPerFrame;
      LogOut(ResetProgress(total, i));
      continue;
    }
    if (SceneObject* object = targets->At(i).second.Get()) {
      if (PlanetHandler* body = object->GetComponent<PlanetHandler>()) body->ResetPlanet();
    }
    ++i;
    if (--batch <= 0) {
      batch = kResetsPerFrame;
      LogOut(ResetProgress(total, i));
      co_yield NextFrame{};
    }
  }
  LogOut("Wellcome passengers!");
}

float SolarSystemHandler::GetCustomData(std::string_view name, GetCustomDataType kind,
                                        SystemModes mode) {
  SceneObject* object = FindTarget(name);
  if (object == nullptr) return 0.0f;
  PlanetHandler* body = object->GetComponent<PlanetHandler>();
  float sum = 0.0f;
  if (body != nullptr) {
    if (kind == GetCustomDataType::Radius) sum = body->CurrentRadius();
    if (kind == GetCustomDataType::Distant) sum = body->CurrentDistant();
  }
  for (PlanetHandler* below : object->GetComponentsInChildren<PlanetHandler>()) {
    // A body that names itself as its parent would recurse for ever.
    if (below->ParentName == name && &below->GetSceneObject() != object) {
      sum += GetCustomData(below->GetSceneObject().Name(), kind, mode);
    }
  }
  return sum;
}

float SolarSystemHandler::sqrt3radius(float value) const {
  for (int i = 0; SqrtMulRadius > static_cast<float>(i); ++i) value = std::sqrt(value);
  return value;
}

float SolarSystemHandler::sqrt3distant(float value) const {
  for (int i = 0; SqrtMulDistant > static_cast<float>(i); ++i) value = std::sqrt(value);
  return value;
}

void SolarSystemHandler::RecalculateCustomData() {
  if (SystemMode != SystemModes::Smart) return;
  MaxDistant = MinDistant = MaxDiameter = MinDiameter = -1.0f;
  const float rootMultiplier = DistantCustomMultiplier;
  auto widen = [](float value, float& largest, float& smallest) {
    if (value > largest) largest = value;
    if (value < smallest || smallest == -1.0f) smallest = value;
  };
  // Each registered body looked up on its object once for all the passes below.
  std::vector<PlanetHandler*> bodies;
  bodies.reserve(Targets->Size());
  for (const auto& [name, object] : *Targets) {
    PlanetHandler* body = object ? object->GetComponent<PlanetHandler>() : nullptr;
    if (body != nullptr) bodies.push_back(body);
  }

  for (PlanetHandler* body : bodies) {
    if (!CountsForExtremes(body->Category)) continue;
    const float radius = body->Radius * rootMultiplier;
    if (radius > 0.0f) widen(radius, MaxDiameter, MinDiameter);
    const float distance = rootMultiplier * body->Distant;
    if (distance > 0.0f && body->Parent) widen(distance, MaxDistant, MinDistant);
  }

  const float largestSize = sqrt3radius(MaxDiameter);
  for (PlanetHandler* body : bodies) {
    const float multiplier = body->DistantMultiplier();
    const float size = sqrt3radius(multiplier * body->Radius + multiplier * body->Radius);
    body->CustomDistant = -1.0f;
    // With no body to measure against, or no room to show anything, sizes collapse to 0.
    const bool measurable = largestSize > 0.0f && rootMultiplier != 0.0f;
    body->CustomRadius = measurable ? NumberOrZero(((size / largestSize) * DiameterRange) /
                                                   (rootMultiplier + rootMultiplier))
                                    : 0.0f;
    body->CustomGroupRadius = body->CustomRadius;
  }
  KeepLayersInProportion(bodies);

  LayoutWalk walk;
  // Every body is visited once, parent or not.
  walk.visited.reserve(bodies.size());
  for (size_t i = 0; i < Parents->Size(); ++i) RecursGetDistant(Parents->At(i).first, walk);
  RequestReset();
}

void SolarSystemHandler::KeepLayersInProportion(const std::vector<PlanetHandler*>& bodies) {
  // Compressed on its own, a ring system would shrink into its planet's globe and a cloud layer
  // would float off it; both keep their real size against the planet instead.
  for (PlanetHandler* layer : bodies) {
    if (layer->Category != "Ring" && layer->Category != "Clouds") continue;
    PlanetHandler* planet = layer->Parent ? layer->Parent->GetComponent<PlanetHandler>() : nullptr;
    if (planet == nullptr || planet->Radius <= 0.0f) continue;
    layer->CustomRadius = NumberOrZero(planet->CustomRadius * (layer->Radius / planet->Radius));
    layer->CustomGroupRadius = layer->CustomRadius;
  }
}

float SolarSystemHandler::LayoutStart(const PlanetHandler& parent,
                                      const std::vector<PlanetHandler*>& children) {
  float start = parent.CustomRadius;
  // Children come nearest first; bodies at the centre (rings, cloud layers) have no distance.
  float nearest = 0.0f;
  for (const PlanetHandler* body : children) {
    if (body->Distant > 0.0f) {
      nearest = body->Distant;
      break;
    }
  }
  // Moons that go round outside their planet's rings in the sky stay outside them.
  for (const PlanetHandler* layer : children) {
    if (layer->Distant == 0.0f && layer->Radius < nearest &&
        (layer->Category == "Ring" || layer->Category == "Clouds")) {
      start = std::max(start, layer->CustomRadius);
    }
  }
  return start;
}

float SolarSystemHandler::RecursGetDistant(const std::string& name, LayoutWalk& walk,
                                           PlanetHandler* known) {
  SceneObject* object = FindTarget(name);
  // The body the caller holds, when the name is registered for its object (nearly always).
  PlanetHandler* parent = known != nullptr && object == &known->GetSceneObject() ? known
                          : object != nullptr ? object->GetComponent<PlanetHandler>()
                                              : nullptr;
  if (parent == nullptr) return 0.0f;
  // Each body is laid out once: reached again (as a child of a child, or around a loop of
  // namesakes) it gives what it has, so the walk stays as long as the list of bodies.
  if (!walk.visited.insert(parent).second) return parent->CustomGroupRadius;
  const std::vector<Ref<SceneObject>>* listed = Parents->Find(name);
  if (listed == nullptr) return parent->CustomRadius;

  // The children's bodies, read once; each level of the walk keeps its own list.
  if (walk.levels.size() <= walk.depth) walk.levels.emplace_back();
  std::vector<PlanetHandler*> children = std::move(walk.levels[walk.depth]);
  children.clear();
  for (const Ref<SceneObject>& child : *listed) {
    PlanetHandler* body = child ? child->GetComponent<PlanetHandler>() : nullptr;
    if (body != nullptr) children.push_back(body);
  }
  float extent = LayoutStart(*parent, children);

  ++walk.depth;
  const float largestGap = sqrt3distant(MaxDistant);
  float previousDistance = 0.0f;
  for (PlanetHandler* body : children) {
    if (body->Distant == 0.0f) continue;
    const float group = RecursGetDistant(body->GetSceneObject().Name(), walk, body);
    const float multiplier = body->DistantMultiplier();
    const float gap = sqrt3distant(multiplier * (body->Distant - previousDistance));
    const bool measurable = largestGap > 0.0f && multiplier != 0.0f;
    const float spacing =
        measurable ? NumberOrZero(((gap / largestGap) * DistantRange) / multiplier) : 0.0f;
    previousDistance = body->Distant;
    body->CustomDistant = NumberOrZero(extent + (group + spacing));
    extent = NumberOrZero(group + body->CustomDistant);
  }
  --walk.depth;
  walk.levels[walk.depth] = std::move(children);
  parent->CustomGroupRadius = extent;
  return extent;
}

}  // namespace solar
