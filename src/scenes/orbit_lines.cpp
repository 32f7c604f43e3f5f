#include "scenes/orbit_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bodies/planet_handler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/math/quat.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

// The part of the orbit behind the body that the line stays bright over, and the faint floor
// the rest keeps, so that the whole orbit still shows.
constexpr float kFloor = 0.22f;
// The part of the orbit over which the line fades in from the body.
constexpr float kHead = 0.015f;

// The sine and cosine of half of each segment's angle, for one sense round the orbit: what
// Quat::AngleAxis works out for every point of every orbit, worked out once.
struct SegmentTurns {
  explicit SegmentTurns(float sense) {
    for (int k = 0; k <= OrbitLines::kSegments; ++k) {
      const float along = static_cast<float>(k) / OrbitLines::kSegments;
      const float half = 0.5f * (sense * 360.0f * along) * Quat::kDegreesToRadians;
      sine[k] = std::sin(half);
      cosine[k] = std::cos(half);
      alpha[k] = OrbitLines::Fade(along);
    }
  }
  float sine[OrbitLines::kSegments + 1];
  float cosine[OrbitLines::kSegments + 1];
  // The opacity along the path, the same for either sense.
  float alpha[OrbitLines::kSegments + 1];
};

const SegmentTurns kForward(1.0f);
const SegmentTurns kBackward(-1.0f);

}  // namespace

bool OrbitLines::HasOrbitLine(const PlanetHandler& body) {
  return (body.Category == "Planet" || body.Category == "Moon") && body.Period != 0.0f &&
         body.Distant > 0.0f && body.Parent;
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

void OrbitLines::LateUpdate() {
  for (auto& [name, line] : lines_) {
    if (LineRenderer* renderer = line.Get()) renderer->enabled = false;
  }
  SolarSystemHandler* root = system.Get();
  if (!shown || root == nullptr || !root->Targets) return;
  const Camera* camera = Camera::Main(GetScene());
  for (const auto& [name, object] : *root->Targets) {
    PlanetHandler* body = object ? object->GetComponent<PlanetHandler>() : nullptr;
    if (body == nullptr || !object->ActiveInHierarchy() || !HasOrbitLine(*body)) continue;
    LineRenderer& line = LineFor(name);
    line.enabled = Trace(*body, line, camera);
  }
}

LineRenderer& OrbitLines::LineFor(const std::string& name) {
  Ref<LineRenderer>& line = lines_[name];
  if (!line) {
    SceneObject& object = GetScene().CreateObject("Orbit " + name, &GetSceneObject());
    line = &object.AddComponent<LineRenderer>();
  }
  return *line;
}

bool OrbitLines::Trace(PlanetHandler& body, LineRenderer& line, const Camera* camera) {
  const Vec3 centre = body.Parent->GetTransform().Position();
  const Vec3 offset = body.GetTransform().Position() - centre;
  const Vec3 axis = body.OrbitAxis();
  const float radius = offset.Length();
  if (radius <= 0.0f || axis == Vec3::Zero()) return false;
  if (camera != nullptr) {
    const float distance = (centre - camera->GetTransform().Position()).Length();
    const float halfHeight =
        distance * std::tan(camera->fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    const float pixels =
        radius / std::max(halfHeight, 1e-6f) * 0.5f * static_cast<float>(camera->PixelHeight());
    if (pixels < kLeastPixelRadius) return false;
  }

  line.color = ColourOf(body.Category);
  line.points.resize(kSegments + 1);
  line.alphas.resize(kSegments + 1);
  // Back along the way the body came: against the sense of its period.
  const SegmentTurns& turns = body.Period < 0.0f ? kForward : kBackward;
  // Each point turned as Quat::AngleAxis(angle, axis) would turn it, with the axis normalised
  // once and the angles' sines and cosines shared by every orbit.
  const Vec3 unit = axis.Normalized();
  for (int k = 0; k <= kSegments; ++k) {
    const Quat turn = unit == Vec3::Zero() ? Quat::Identity()
                                           : Quat{unit.x * turns.sine[k], unit.y * turns.sine[k],
                                                  unit.z * turns.sine[k], turns.cosine[k]};
    line.points[k] = centre + turn * offset;
    line.alphas[k] = turns.alpha[k];
  }
  return true;
}

}  // namespace solar
