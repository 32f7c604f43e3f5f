#include "platform/render/true_scale_shadows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/true_sphere.h"
#include "platform/resources/material.h"

namespace solar {
namespace {

// How far from a body's drawn centre, as a part of its radius, a sphere still counts as that
// body: bodies never stand inside one another, so rounding of camera-relative positions is all
// this has to allow for; layers round one centre (a planet and its clouds) differ by radius.
constexpr float kSameBody = 0.1f;

bool CastsShadow(const Material& material) {
  return !DrawList::IsTransparent(material) && !DrawList::IsEmissive(material) &&
         material.shader != "unlit" && material.shader != "starfield";
}

}  // namespace

void TrueScaleShadows::Gather(const Scene& scene) {
  bodies_.clear();
  star_ = -1;
  for (const TrueSphere* sphere : scene.All<TrueSphere>()) {
    const SceneObject& object = sphere->GetSceneObject();
    if (!object.ActiveInHierarchy()) continue;
    const auto* renderer = object.GetComponent<MeshRenderer>();
    const Material* material = renderer != nullptr ? renderer->GetMaterial() : nullptr;
    if (material == nullptr || !renderer->enabled) continue;
    sphere->Refresh();
    if (!sphere->known || !(sphere->radius > 0.0)) continue;
    const Transform& transform = object.GetTransform();
    Body body;
    body.drawnPlace = transform.PrecisePosition();
    body.drawnRadius = 0.5f * transform.Size();
    body.centre = sphere->centre;
    body.radius = sphere->radius;
    body.umbraLight = material->GetFloat("_UmbraLight", 0.0f);
    body.casts = CastsShadow(*material);
    bodies_.push_back(body);
  }
}

void TrueScaleShadows::SetStar(Vec3d drawnPlace, float drawnRadius) {
  star_ = Find(Vec3::Zero(), drawnRadius, drawnPlace);
}

int TrueScaleShadows::Find(Vec3 centre, float radius, Vec3d eye) const {
  int found = -1;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const Body& body = bodies_[i];
    const float apart = ((body.drawnPlace - eye).ToFloat() - centre).Length();
    if (apart > kSameBody * std::max(radius, body.drawnRadius)) continue;
    const float miss = apart + std::fabs(body.drawnRadius - radius);
    if (miss < best) {
      best = miss;
      found = static_cast<int>(i);
    }
  }
  return found;
}

std::optional<TrueScaleShadows::Shading> TrueScaleShadows::Shade(Vec3 centre, float radius,
                                                                 Vec3d eye) {
  if (star_ < 0 || !(radius > 0.0f)) return std::nullopt;
  const int self = Find(centre, radius, eye);
  if (self < 0) return std::nullopt;
  const Body& receiver = bodies_[self];
  // Drawn units per real unit about this receiver.
  const double scale = static_cast<double>(radius) / receiver.radius;
  auto lay = [&](const Body& body) {
    const Vec3 offset(static_cast<float>((body.centre[0] - receiver.centre[0]) * scale),
                      static_cast<float>((body.centre[1] - receiver.centre[1]) * scale),
                      static_cast<float>((body.centre[2] - receiver.centre[2]) * scale));
    return ShadowCasters::Sphere{centre + offset, static_cast<float>(body.radius * scale)};
  };
  Shading shading;
  shading.star = lay(bodies_[star_]);
  if (self == star_) return shading;
  laid_.clear();
  laidBody_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const Body& body = bodies_[i];
    if (static_cast<int>(i) == self || static_cast<int>(i) == star_ || !body.casts) continue;
    // A globe inside a layer (a planet under its clouds) can only shade the layer's night
    // side, which is dark already.
    const double dx = body.centre[0] - receiver.centre[0];
    const double dy = body.centre[1] - receiver.centre[1];
    const double dz = body.centre[2] - receiver.centre[2];
    if (dx * dx + dy * dy + dz * dz < 1e-12 * receiver.radius * receiver.radius) continue;
    laid_.push_back(lay(body));
    laidBody_.push_back(i);
  }
  const ShadowCasters::Choice choice = ShadowCasters::Choose({centre, radius}, shading.star, laid_);
  shading.count = choice.count;
  for (size_t k = 0; k < choice.count; ++k) {
    shading.casters[k] = laid_[choice.index[k]];
    shading.umbraLight[k] = bodies_[laidBody_[choice.index[k]]].umbraLight;
  }
  return shading;
}

}  // namespace solar
