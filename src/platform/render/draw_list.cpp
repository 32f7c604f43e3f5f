#include "platform/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/rock_field.h"
#include "platform/resources/material.h"
#include "platform/resources/mesh.h"

namespace solar {
namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Mix(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash;
}

uint64_t HashText(uint64_t hash, std::string_view text) {
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return hash;
}

uint64_t HashFloat(uint64_t hash, float value) {
  // +0 and -0 compare equal, so they must hash alike.
  // (memcpy rather than std::bit_cast, which the browser build's libc++ lacks)
  uint32_t bits = 0;
  if (value != 0.0f) std::memcpy(&bits, &value, sizeof bits);
  return Mix(hash, bits);
}

// Renderers, their objects and transforms lie all over the heap, and by the time a frame comes
// round again the drawing has pushed them out of the caches: asking for them a few renderers
// ahead keeps the gathering from waiting on memory at every renderer (in a run with 20,000
// rocks it took two thirds off the gathering's own time). A hint only: it changes no result.
constexpr size_t kAhead = 8;

void Prefetch(const std::vector<MeshRenderer*>& renderers, size_t i) {
  if (i + 2 * kAhead < renderers.size()) __builtin_prefetch(renderers[i + 2 * kAhead]);
  if (i + kAhead < renderers.size()) {
    const MeshRenderer& renderer = *renderers[i + kAhead];
    const SceneObject& object = renderer.GetSceneObject();
    __builtin_prefetch(&object);
    __builtin_prefetch(&object.GetTransform());
    // The mesh holder and the material are the next steps of the chain each renderer reads.
    if (const MeshHolder* holder = renderer.Holder()) __builtin_prefetch(holder);
    if (!renderer.materials.empty()) __builtin_prefetch(renderer.materials.front().get());
  }
}

}  // namespace

bool DrawList::IsTransparent(const Material& material) {
  return material.shader == "transparent";
}

bool DrawList::IsEmissive(const Material& material) {
  return material.shader == "emissive";
}

uint64_t DrawList::DrawHash(const Material& material) {
  uint64_t hash = HashText(kFnvOffset, material.shader);
  hash = HashFloat(hash, material.color.r);
  hash = HashFloat(hash, material.color.g);
  hash = HashFloat(hash, material.color.b);
  hash = HashFloat(hash, material.color.a);
  return Mix(hash, material.SettingsHash());
}

size_t DrawList::BatchKeyHash::operator()(const BatchKey& key) const {
  return static_cast<size_t>(Mix(key.hash, reinterpret_cast<uintptr_t>(key.mesh)));
}

void DrawList::Build(const Scene& scene) {
  cameras_.clear();
  batches_.clear();
  nextWithKey_.clear();
  batchIndex_.clear();
  pending_.clear();
  transparent_.clear();
  lights_.clear();
  lines_.clear();
  fields_.clear();
  leftOut_.clear();

  for (Camera* camera : scene.All<Camera>()) {
    if (camera->enabled && camera->GetSceneObject().ActiveInHierarchy()) cameras_.push_back(camera);
  }
  views_.Take(cameras_);
  const std::vector<MeshRenderer*>& renderers = scene.All<MeshRenderer>();
  for (size_t i = 0; i < renderers.size(); ++i) {
    Prefetch(renderers, i);
    Add(*renderers[i]);
  }
  for (RockField* field : scene.All<RockField>()) {
    if (!field->enabled || !field->GetSceneObject().ActiveInHierarchy()) continue;
    field->Refresh(Time::TimeSinceStart());
    fields_.push_back(field);
  }
  for (const LineRenderer* line : scene.All<LineRenderer>()) {
    if (line->enabled && line->points.size() >= 2 && line->GetSceneObject().ActiveInHierarchy())
      lines_.push_back(line);
  }

  std::stable_sort(cameras_.begin(), cameras_.end(), [&scene](const Camera* a, const Camera* b) {
    const bool aTarget = a->targetTexture != nullptr;
    const bool bTarget = b->targetTexture != nullptr;
    if (aTarget != bTarget) return aTarget;
    if (a->depth != b->depth) return a->depth < b->depth;
    return scene.HierarchyBefore(a->GetSceneObject(), b->GetSceneObject());
  });
  GatherInstances();
}

void DrawList::Add(const MeshRenderer& renderer) {
  const SceneObject& object = renderer.GetSceneObject();
  if (!renderer.enabled || !object.ActiveInHierarchy()) return;
  const MeshHolder* holder = renderer.Holder();
  if (holder == nullptr || !holder->mesh || holder->mesh->indices.empty()) return;
  const Material* material = renderer.GetMaterial();
  if (material == nullptr) material = &Material::Plain();
  const Transform& transform = object.GetTransform();
  // What lights the scene is needed wherever it is.
  if (!IsEmissive(*material) && !MayShow(transform, *holder->mesh)) {
    if (!IsTransparent(*material)) leftOut_.push_back(&renderer);
    return;
  }
  const Vec3d place = transform.PrecisePosition();
  const Mat4 model = Mat4::TRS(place.ToFloat(), transform.Rotation(), transform.WorldScale());
  const Mesh& mesh = *holder->mesh;
  if (IsTransparent(*material)) {
    transparent_.push_back({&mesh, material, model, place, 0.0f});
  } else {
    AddOpaque(mesh, *material, model, place);
  }
  if (IsEmissive(*material)) {
    const float emission = material->GetFloat("_Emission", 1.0f);
    const Color c = material->color;
    lights_.push_back({place.ToFloat(), place,
                       Color(c.r * emission, c.g * emission, c.b * emission, 1.0f),
                       material->GetFloat("_LightRange", 0.0f), transform.Size() * 0.5f});
  }
}

bool DrawList::MayShow(const Transform& transform, const Mesh& mesh) {
  if (transform.IsPlacementDue()) {
    const Transform::Bound& bound = transform.GetBound();
    const Transform* anchor = bound.anchor.Get();
    // The bound's reach holds what the object draws.
    if (anchor != nullptr && !views_.MayShow(anchor->PrecisePosition(), bound.reach, 0.0f))
      return false;
  }
  const Vec3 scale = transform.WorldScale();
  const float radius =
      MeshRadius(mesh) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return views_.MayShow(transform.PrecisePosition(), 0.0f, radius);
}

float DrawList::MeshRadius(const Mesh& mesh) {
  // Bodies mostly share a handful of meshes: the one asked last is likely asked next.
  if (lastRadius_ == nullptr || lastMesh_ != &mesh) {
    lastMesh_ = &mesh;
    lastRadius_ = &meshRadii_[&mesh];
  }
  KnownRadius& known = *lastRadius_;
  if (known.vertices != mesh.positions.data() || known.count != mesh.positions.size()) {
    known.vertices = mesh.positions.data();
    known.count = mesh.positions.size();
    known.radius = 0.0f;
    for (const Vec3& p : mesh.positions) known.radius = std::max(known.radius, p.Length());
  }
  return known.radius;
}

void DrawList::AddOpaque(const Mesh& mesh, const Material& material, const Mat4& model,
                         Vec3d place) {
  const BatchKey key{&mesh, DrawHash(material)};
  auto [found, inserted] = batchIndex_.try_emplace(key, static_cast<uint32_t>(batches_.size()));
  if (inserted) {
    batches_.push_back({&mesh, &material, 0, 1});
    nextWithKey_.push_back(-1);
    pending_.push_back({found->second, model, place});
    return;
  }
  // Walk the batches that share the key; most of the time the first one draws alike.
  int32_t index = static_cast<int32_t>(found->second);
  while (true) {
    Batch& batch = batches_[index];
    if (batch.material == &material || batch.material->DrawsLike(material)) {
      ++batch.instanceCount;
      pending_.push_back({static_cast<uint32_t>(index), model, place});
      return;
    }
    if (nextWithKey_[index] < 0) break;
    index = nextWithKey_[index];
  }
  nextWithKey_[index] = static_cast<int32_t>(batches_.size());
  pending_.push_back({static_cast<uint32_t>(batches_.size()), model, place});
  batches_.push_back({&mesh, &material, 0, 1});
  nextWithKey_.push_back(-1);
}

void DrawList::GatherInstances() {
  uint32_t offset = 0;
  for (Batch& batch : batches_) {
    batch.firstInstance = offset;
    offset += batch.instanceCount;
    batch.instanceCount = 0;
  }
  instances_.resize(offset);
  places_.resize(offset);
  for (const PendingInstance& item : pending_) {
    Batch& batch = batches_[item.batch];
    const uint32_t at = batch.firstInstance + batch.instanceCount++;
    instances_[at] = item.model;
    places_[at] = item.place;
  }
}

void DrawList::SortTransparent(Vec3d viewer) {
  for (TransparentDraw& draw : transparent_) {
    draw.sqrDistance = (draw.place - viewer).ToFloat().SqrLength();
  }
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const TransparentDraw& a, const TransparentDraw& b) {
                     return a.sqrDistance > b.sqrDistance;
                   });
}

uint64_t DrawList::TriangleCount() const {
  uint64_t triangles = 0;
  for (const Batch& batch : batches_)
    triangles += batch.mesh->TriangleCount() * batch.instanceCount;
  for (const TransparentDraw& draw : transparent_) triangles += draw.mesh->TriangleCount();
  for (const RockField* field : fields_) {
    for (const RockField::Group& group : field->Groups())
      triangles += group.mesh->TriangleCount() * group.count;
  }
  return triangles;
}

}  // namespace solar
