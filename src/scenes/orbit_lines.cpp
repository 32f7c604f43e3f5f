#include "scenes/orbit_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bodies/planet_handler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "scenes/screen_projector.h"
#include "sky/sky_model.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

// The part of the orbit behind the body that the line stays bright over, and the faint floor
// the rest keeps, so that the whole orbit still shows.
constexpr float kFloor = 0.22f;
// The part of the orbit over which the line fades in from the body.
constexpr float kHead = 0.015f;

// The sine and cosine of half of each segment's angle, for one sense round the orbit and one
// number of segments: what Quat::AngleAxis works out for every point of every orbit, worked out
// once.
struct SegmentTurns {
  SegmentTurns(float sense, int count) : segments(count) {
    for (int k = 0; k <= count; ++k) {
      const float along = static_cast<float>(k) / static_cast<float>(count);
      const float half = 0.5f * (sense * 360.0f * along) * Quat::kDegreesToRadians;
      sine.push_back(std::sin(half));
      cosine.push_back(std::cos(half));
      // What a turn by the half angle's quaternion makes of them: 2 sin cos and 2 sin².
      turnSine.push_back(2.0f * sine.back() * cosine.back());
      turnVersine.push_back(2.0f * sine.back() * sine.back());
      alpha.push_back(OrbitLines::Fade(along));
    }
  }
  int segments;
  std::vector<float> sine;
  std::vector<float> cosine;
  std::vector<float> turnSine;
  std::vector<float> turnVersine;
  // The opacity along the path, the same for either sense.
  std::vector<float> alpha;
};

// For each number of segments, forward and backward.
const std::vector<std::pair<SegmentTurns, SegmentTurns>>& AllTurns() {
  static const auto turns = [] {
    std::vector<std::pair<SegmentTurns, SegmentTurns>> made;
    for (int segments : OrbitLines::kSegmentSteps)
      made.emplace_back(SegmentTurns(1.0f, segments), SegmentTurns(-1.0f, segments));
    return made;
  }();
  return turns;
}

}  // namespace

bool OrbitLines::HasOrbitLine(const PlanetHandler& body) {
  // The numbers first: they settle most bodies of a large system without reading a text; as
  // views, the categories compare by length before any letter.
  const std::string_view category = body.Category;
  return body.Period != 0.0f && body.Distant > 0.0f &&
         (category == "Planet" || category == "Moon") && body.Parent;
}

Color OrbitLines::ColourOf(const std::string& category) {
  if (category == "Moon") return {0.55f, 0.55f, 0.6f, 0.35f};
  return {0.25f, 0.5f, 1.0f, 0.55f};
}

float OrbitLines::Fade(float along) {
  const float t = std::clamp(along, 0.0f, 1.0f);
  const float head = std::min(t / kHead, 1.0f);
  const float behind = 1.0f - t;
  return head * head * (kFloor + (1.0f - kFloor) * behind * behind);
}

int OrbitLines::SegmentsFor(float pixelRadius) {
  const float around = 2.0f * std::numbers::pi_v<float> * pixelRadius;
  for (int segments : kSegmentSteps) {
    if (around <= kPixelsPerSegment * static_cast<float>(segments)) return segments;
  }
  return kSegments;
}

void OrbitLines::LateUpdate() {
  for (const Ref<LineRenderer>& line : drawn_) {
    if (LineRenderer* renderer = line.Get()) renderer->enabled = false;
  }
  drawn_.clear();
  SolarSystemHandler* root = system.Get();
  if (!shown || root == nullptr || !root->Targets) return;
  FollowRegistry(*root);
  ReadEntries(*root);
  const Camera* camera = Camera::Main(GetScene());
  const std::optional<ScreenProjector> view =
      camera != nullptr ? std::optional<ScreenProjector>(*camera) : std::nullopt;
  const ScreenProjector* projector = view ? &*view : nullptr;
  ChooseCandidates(projector);
  for (size_t k = 0; k < candidates_.size(); ++k) {
    bodies_.Prefetch(candidates_, k);
    const size_t i = candidates_[k];
    PlanetHandler* body = bodies_.Body(i);
    if (body == nullptr || !HasOrbitLine(*body) || !body->GetSceneObject().ActiveInHierarchy())
      continue;
    const bool sky = !body->SkyOrbit.empty() && body->SkyOrbitTheory() != nullptr;
    if (!(sky ? ShowSkyPath(*body, *root, i, projector) : ShowCircle(*body, i, projector)))
      continue;
    LineRenderer& line = *entries_[i].line;
    line.enabled = true;
    drawn_.emplace_back(line);
  }
}

void OrbitLines::ChooseCandidates(const ScreenProjector* view) {
  candidates_.clear();
  for (const Group& group : groups_) {
    const SceneObject* parent = group.centre.Get();
    if (parent == nullptr || group.orbits.empty()) continue;
    const Vec3 centre = parent->GetTransform().Position();
    for (const Orbit& orbit : group.orbits) {
      if (SegmentsToShow(centre, orbit.reach, view) == 0) break;
      candidates_.push_back(orbit.entry);
    }
  }
  candidates_.insert(candidates_.end(), skyEntries_.begin(), skyEntries_.end());
  // In the registry's order, as every body was visited before: lines are made, and so drawn,
  // in that order.
  std::sort(candidates_.begin(), candidates_.end());
}

bool OrbitLines::ShowCircle(PlanetHandler& body, size_t i, const ScreenProjector* view) {
  Entry& entry = entries_[i];
  const Vec3d centre = body.Parent->GetTransform().PrecisePosition();
  // The orbit's size from its distance, as the motion places the body: its own place is read
  // only once the orbit shows.
  const float reach = (body.Direction.Normalized() * body.CurrentDistant()).Length();
  const int segments = SegmentsToShow(centre.ToFloat(), reach, view);
  if (segments == 0) return false;
  Traced now;
  now.axis = body.OrbitAxis();
  if (now.axis == Vec3::Zero()) return false;
  entry.path.reset();
  now.segments = segments;
  now.offset = (body.GetTransform().PrecisePosition() - centre).ToFloat();
  now.backwards = body.Period < 0.0f;
  // A body not placed yet waits at its parent's centre: there is no circle to draw.
  if (now.offset == Vec3::Zero()) return false;
  LineRenderer& line = LineFor(i);
  line.color = ColourOf(body.Category);
  if (entry.traced && view != nullptr &&
      SameCircle(*entry.traced, now, centre.ToFloat(), reach, *view)) {
    // The same circle about a parent that may have moved: its points are offsets from it.
    line.origin = centre;
    return true;
  }
  Trace(body, line, segments, now);
  entry.traced = now;
  return true;
}

bool OrbitLines::SameCircle(const Traced& last, const Traced& now, Vec3 centre, float reach,
                            const ScreenProjector& view) {
  if (last.segments != now.segments || !(last.axis == now.axis) || last.backwards != now.backwards)
    return false;
  // How far the line moved on the screen, at most: every point of the circle turned along with
  // the body moved as far as the body did, and none lies nearer the eye than this.
  const float nearest = std::abs((centre - view.Eye()).Length() - reach);
  return nearest > 0.0f &&
         view.Pixels((now.offset - last.offset).Length(), nearest) < kRetracePixels;
}

bool OrbitLines::ShowSkyPath(PlanetHandler& body, SolarSystemHandler& root, size_t i,
                             const ScreenProjector* view) {
  Entry& entry = entries_[i];
  entry.traced.reset();
  const Vec3 centre = body.Parent->GetTransform().Position();
  const float distance = (body.GetTransform().Position() - centre).Length();
  // Left out on the ellipse last worked out, which reaches no farther than this from the
  // parent, before a new one is worked out for a line that may not show.
  const double e = entry.path ? entry.path->ellipse.eccentricity : 0.0;
  const float reach = distance * static_cast<float>(entry.path ? (1.0 + e) / (1.0 - e) : 2.0);
  if (SegmentsToShow(centre, reach, view) == 0) return false;
  const OrbitEllipse* ellipse = SkyEllipse(body, root, entry);
  if (ellipse == nullptr) return false;
  const PlanetHandler::SkyScale scale = body.SkyScaleNow(root);
  const Vec3d far = body.SkyOffsetKm().Unit() * ellipse->Apoapsis();
  const std::optional<Vec3> farPlace = scale.Place(centre, far);
  if (!farPlace) return false;
  const int segments = SegmentsToShow(centre, (*farPlace - centre).Length(), view);
  if (segments == 0) return false;
  TraceSky(body, *ellipse, scale, LineFor(i), segments);
  return true;
}

void OrbitLines::ReadEntries(const SolarSystemHandler& root) {
  const size_t count = entries_.size();
  if (count == 0) return;
  const bool rescaled =
      root.SystemMode != readMode_ || root.DistantCustomMultiplier != readMultiplier_;
  readMode_ = root.SystemMode;
  readMultiplier_ = root.DistantCustomMultiplier;
  if (rescaled) {
    for (size_t i = 0; i < count; ++i) ReadEntry(i);
    return;
  }
  // The rest a share a frame, round the registry: what a reset or an edit changes in a body
  // shows within kFramesPerReading frames, and at once in a system of a few hundred bodies.
  const size_t share = std::min(count, std::max(kLeastReadPerFrame, count / kFramesPerReading));
  for (size_t k = 0; k < share; ++k) {
    if (nextRead_ >= count) nextRead_ = 0;
    bodies_.Prefetch(nextRead_);
    ReadEntry(nextRead_++);
  }
}

void OrbitLines::ReadEntry(size_t i) {
  Entry& entry = entries_[i];
  PlanetHandler* body = bodies_.Body(i);
  SceneObject* parent = nullptr;
  bool sky = false;
  float reach = 0.0f;
  if (body != nullptr && HasOrbitLine(*body) && body->GetSceneObject().ActiveInHierarchy()) {
    parent = body->Parent.Get();
    sky = !body->SkyOrbit.empty() && body->SkyOrbitTheory() != nullptr;
    if (!sky) reach = (body->Direction.Normalized() * body->CurrentDistant()).Length();
  }
  const bool had = entry.group != kNoGroup || entry.sky;
  const bool has = parent != nullptr;
  if (had == has && entry.sky == sky && entry.reach == reach &&
      (!has || sky || groups_[entry.group].centre.Get() == parent))
    return;
  LeaveGroup(i);
  entry.reach = reach;
  entry.sky = has && sky;
  if (!has) return;
  if (sky) {
    skyEntries_.insert(std::lower_bound(skyEntries_.begin(), skyEntries_.end(), i), i);
  } else {
    JoinGroup(i, *parent);
  }
}

void OrbitLines::LeaveGroup(size_t i) {
  Entry& entry = entries_[i];
  if (entry.sky) {
    auto found = std::lower_bound(skyEntries_.begin(), skyEntries_.end(), i);
    if (found != skyEntries_.end() && *found == i) skyEntries_.erase(found);
    entry.sky = false;
  }
  if (entry.group == kNoGroup) return;
  std::vector<Orbit>& orbits = groups_[entry.group].orbits;
  const auto found = std::find_if(orbits.begin(), orbits.end(),
                                  [i](const Orbit& orbit) { return orbit.entry == i; });
  if (found != orbits.end()) orbits.erase(found);
  entry.group = kNoGroup;
}

void OrbitLines::JoinGroup(size_t i, SceneObject& parent) {
  auto [place, added] = groupOf_.try_emplace(&parent, groups_.size());
  if (added) groups_.push_back({Ref<SceneObject>(parent), {}});
  Entry& entry = entries_[i];
  entry.group = place->second;
  std::vector<Orbit>& orbits = groups_[entry.group].orbits;
  const Orbit orbit{entry.reach, i};
  orbits.insert(std::upper_bound(orbits.begin(), orbits.end(), orbit,
                                 [](const Orbit& a, const Orbit& b) { return a.reach > b.reach; }),
                orbit);
}

const OrbitEllipse* OrbitLines::SkyEllipse(PlanetHandler& body, SolarSystemHandler& root,
                                           Entry& entry) {
  SkyModel& sky = root.SkyNow();
  std::optional<SkyPath>& path = entry.path;
  const bool current =
      path && path->theory == body.SkyOrbit &&
      std::abs(sky.Utc() - path->utc) <= kPartOfPeriodPerEllipse * path->ellipse.periodDays;
  if (current) return &path->ellipse;
  const OrbitTheory* theory = body.SkyOrbitTheory();
  PlanetHandler* parent = body.Parent ? body.Parent->GetComponent<PlanetHandler>() : nullptr;
  const std::optional<OrbitEllipse> ellipse =
      theory != nullptr ? sky.Ellipse(*theory, parent != nullptr ? parent->SkyRotation() : nullptr)
                        : std::nullopt;
  if (!ellipse) {
    path.reset();
    return nullptr;
  }
  path = SkyPath{sky.Utc(), body.SkyOrbit, *ellipse};
  return &path->ellipse;
}

void OrbitLines::FollowRegistry(const SolarSystemHandler& root) {
  std::vector<Ref<PlanetHandler>> previous;
  const size_t known = entries_.size();
  if (bodies_.Follow(root, &previous)) {
    // Read again from the start: the lines made so far go back to their bodies.
    std::unordered_map<const PlanetHandler*, Entry> kept;
    for (size_t i = 0; i < entries_.size() && i < previous.size(); ++i) {
      if (entries_[i].line && previous[i]) {
        Entry& moved = kept.emplace(previous[i].Get(), Entry{}).first->second;
        moved.line = entries_[i].line;
        moved.path = std::move(entries_[i].path);
        moved.traced = entries_[i].traced;
      }
    }
    entries_.assign(bodies_.Size(), {});
    groups_.clear();
    groupOf_.clear();
    skyEntries_.clear();
    for (size_t i = 0; i < bodies_.Size(); ++i) {
      if (auto found = kept.find(bodies_.Body(i)); found != kept.end()) entries_[i] = found->second;
      ReadEntry(i);
    }
    return;
  }
  entries_.resize(bodies_.Size());
  for (size_t i = known; i < entries_.size(); ++i) ReadEntry(i);
}

LineRenderer& OrbitLines::LineFor(size_t entry) {
  Ref<LineRenderer>& line = entries_[entry].line;
  if (!line) {
    SceneObject& object = GetScene().CreateObject(
        "Orbit " + bodies_.Body(entry)->GetSceneObject().Name(), &GetSceneObject());
    line = &object.AddComponent<LineRenderer>();
  }
  return *line;
}

int OrbitLines::SegmentsToShow(Vec3 centre, float radius, const ScreenProjector* view) {
  if (!(radius > 0.0f)) return 0;
  if (view == nullptr) return kSegments;
  if (!view->SphereInView(centre, radius)) return 0;
  const float pixels = view->Pixels(radius, (centre - view->Eye()).Length());
  if (pixels < kLeastPixelRadius) return 0;
  return SegmentsFor(pixels);
}

void OrbitLines::TraceSky(PlanetHandler& body, const OrbitEllipse& ellipse,
                          const PlanetHandler::SkyScale& scale, LineRenderer& line, int segments) {
  // The points from the parent's unrounded place, so the line holds its metres beside it.
  const Vec3d centre = body.Parent->GetTransform().PrecisePosition();
  line.origin = centre;
  line.color = ColourOf(body.Category);
  const auto& all = AllTurns();
  const auto step = std::find_if(
      all.begin(), all.end(), [segments](const auto& t) { return t.first.segments == segments; });
  // The forward turns' sines and cosines are those of half of each step back, doubled below.
  const SegmentTurns& turns = step->first;
  const double start = ellipse.EccentricAnomalyOf(body.SkyOffsetKm());
  const double cosStart = std::cos(start), sinStart = std::sin(start);
  line.points.resize(static_cast<size_t>(segments) + 1);
  // The opacities depend on the number of segments alone: copied whole.
  line.alphas.assign(turns.alpha.begin(), turns.alpha.end());
  Vec3 last = (body.GetTransform().PrecisePosition() - centre).ToFloat();
  for (int k = 0; k <= segments; ++k) {
    // Back by the step's angle: cos and sin of (start - 2 half) from the half angle's.
    const double s = turns.sine[k], c = turns.cosine[k];
    const double cosBack = c * c - s * s, sinBack = 2.0 * s * c;
    const double cosE = cosStart * cosBack + sinStart * sinBack;
    const double sinE = sinStart * cosBack - cosStart * sinBack;
    const Vec3d offset = ellipse.major * (cosE - ellipse.eccentricity) + ellipse.minor * sinE;
    if (const std::optional<Vec3d> place = scale.Place(Vec3d(), offset)) last = place->ToFloat();
    line.points[k] = last;
  }
}

void OrbitLines::Trace(const PlanetHandler& body, LineRenderer& line, int segments,
                       const Traced& from) const {
  line.origin = body.Parent->GetTransform().PrecisePosition();
  const Vec3 offset = from.offset;
  const auto& all = AllTurns();
  const auto step = std::find_if(
      all.begin(), all.end(), [segments](const auto& t) { return t.first.segments == segments; });
  // Back along the way the body came: against the sense of its period.
  const SegmentTurns& turns = from.backwards ? step->first : step->second;
  line.points.resize(static_cast<size_t>(segments) + 1);
  // The opacities depend on the number of segments alone: copied whole.
  line.alphas.assign(turns.alpha.begin(), turns.alpha.end());
  // Each point turned as Quat::AngleAxis(angle, axis) would turn it (v + 2w(u × v) +
  // 2u × (u × v) for the quaternion's parts w and u = s · axis), with the axis normalised and
  // its two cross products taken once, and the angles' sines shared by every orbit.
  const Vec3 unit = from.axis.Normalized();
  const Vec3 across = Cross(unit, offset);
  const Vec3 inward = Cross(unit, across);
  for (int k = 0; k <= segments; ++k) {
    line.points[k] = offset + across * turns.turnSine[k] + inward * turns.turnVersine[k];
  }
}

}  // namespace solar
