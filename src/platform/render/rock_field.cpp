#include "platform/render/rock_field.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/core/steady_turn.h"
#include "platform/core/transform.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/rock_renderer.h"
#include "platform/resources/material.h"
#include "platform/resources/mesh.h"

namespace solar {
namespace {

struct GroupKey {
  const Mesh* mesh;
  uint64_t hash;
  bool operator==(const GroupKey&) const = default;
};
struct GroupKeyHash {
  std::size_t operator()(const GroupKey& key) const {
    return static_cast<std::size_t>(key.hash ^ (reinterpret_cast<uintptr_t>(key.mesh) * 31u));
  }
};

// A rock as it was found among the field's children, before it has its place in its group.
struct Found {
  uint32_t group;
  const Transform* transform;
};

}  // namespace

bool RockField::Draws(const Material& material) {
  return !DrawList::IsTransparent(material) && !DrawList::IsEmissive(material) &&
         material.shader != "unlit" && material.shader != "starfield";
}

uint64_t RockField::NextVersion() {
  static uint64_t last = 0;
  return ++last;
}

void RockField::Refresh(double now) {
  const Transform& self = GetTransform();
  if (!taken_ || changes_ != takenChanges_ || self.ChildPlacement() != takenPlacement_ ||
      self.ChildTurns() != takenTurns_) {
    Rebuild(now);
  } else if (now - epoch_ > kEpochSeconds || now < epoch_) {
    MoveEpoch(now);
  }
}

void RockField::Rebuild(double now) {
  const Transform& self = GetTransform();
  taken_ = true;
  takenChanges_ = changes_;
  takenPlacement_ = self.ChildPlacement();
  takenTurns_ = self.ChildTurns();
  epoch_ = now;
  version_ = NextVersion();

  groups_.clear();
  std::vector<Found> found;
  found.reserve(self.Children().size());
  std::unordered_map<GroupKey, uint32_t, GroupKeyHash> index;
  // Next group with the same key (materials whose hashes collide but that draw unlike), or -1.
  std::vector<int32_t> nextWithKey;
  for (const Transform* child : self.Children()) {
    const SceneObject& object = child->GetSceneObject();
    if (!object.ActiveSelf()) continue;
    const auto* renderer = object.GetComponent<RockRenderer>();
    if (renderer == nullptr || !renderer->enabled) continue;
    const MeshHolder* holder = renderer->Holder();
    if (holder == nullptr || !holder->mesh || holder->mesh->indices.empty()) continue;
    std::shared_ptr<const Material> material = renderer->materials.empty()
                                                   ? std::shared_ptr<const Material>()
                                                   : renderer->materials.front();
    const Material& look = material ? *material : Material::Plain();
    const GroupKey key{holder->mesh.get(), DrawList::DrawHash(look)};
    auto [entry, added] = index.try_emplace(key, static_cast<uint32_t>(groups_.size()));
    int32_t group = -1;
    if (!added) {
      // Walk the groups that share the key; most of the time the first one draws alike.
      for (auto g = static_cast<int32_t>(entry->second);; g = nextWithKey[g]) {
        const Material& held = groups_[g].material ? *groups_[g].material : Material::Plain();
        if (&held == &look || held.DrawsLike(look)) {
          group = g;
          break;
        }
        if (nextWithKey[g] < 0) {
          nextWithKey[g] = static_cast<int32_t>(groups_.size());
          break;
        }
      }
    }
    if (group < 0) {
      group = static_cast<int32_t>(groups_.size());
      groups_.push_back({holder->mesh, std::move(material), 0, 0, 0.0f});
      nextWithKey.push_back(-1);
    }
    ++groups_[group].count;
    found.push_back({static_cast<uint32_t>(group), child});
  }

  uint32_t offset = 0;
  for (Group& group : groups_) {
    group.first = offset;
    offset += group.count;
    group.count = 0;
  }
  rocks_.resize(found.size());
  spots_.resize(found.size());
  for (const Found& rock : found) {
    Group& group = groups_[rock.group];
    const uint32_t place = group.first + group.count++;
    const Transform& transform = *rock.transform;
    Rock& out = rocks_[place];
    out.position = transform.LocalPosition();
    out.scale = transform.LocalScale();
    out.size = std::max({std::fabs(out.scale.x), std::fabs(out.scale.y), std::fabs(out.scale.z)});
    if (const SteadyTurn* turn = transform.Turning()) {
      out.from = turn->from;
      out.axis = turn->axis;
      out.degreesPerSecond = turn->degreesPerSecond;
      out.phase = turn->AngleAt(epoch_);
    } else {
      out.from = transform.LocalRotation();
      out.axis = Vec3::Up();
      out.degreesPerSecond = 0.0f;
      out.phase = 0.0f;
    }
    spots_[place] = {out.position, out.size};
    group.largestSize = std::max(group.largestSize, out.size);
  }
  cells_.clear();
  for (Group& group : groups_) SortIntoCells(group);
}

void RockField::SortIntoCells(Group& group) {
  group.firstCell = static_cast<uint32_t>(cells_.size());
  if (group.count == 0) return;
  // order[i] is the rock that goes to place group.first + i.
  std::vector<uint32_t> order(group.count);
  for (uint32_t i = 0; i < group.count; ++i) order[i] = group.first + i;
  // Ranges of order still to cut, taken from the back so that the cells come out in the order
  // of a walk of the cuts: neighbours in the list are mostly neighbours in space.
  std::vector<std::pair<uint32_t, uint32_t>> pending{{0, group.count}};
  std::vector<std::pair<uint32_t, uint32_t>> leaves;
  while (!pending.empty()) {
    const auto [first, count] = pending.back();
    pending.pop_back();
    if (count <= kRocksPerCell) {
      leaves.emplace_back(first, count);
      continue;
    }
    const auto begin = order.begin() + first;
    Vec3 low = spots_[*begin].position, high = low;
    for (auto it = begin; it != begin + count; ++it) {
      const Vec3 p = spots_[*it].position;
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const Vec3 extent = high - low;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0
                     : extent.y >= extent.z                       ? 1
                                                                  : 2;
    const auto along = [&](uint32_t rock) {
      const Vec3 p = spots_[rock].position;
      return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    const uint32_t half = count / 2;
    std::nth_element(begin, begin + half, begin + count,
                     [&](uint32_t a, uint32_t b) { return along(a) < along(b); });
    pending.emplace_back(first + half, count - half);
    pending.emplace_back(first, half);
  }
  std::vector<Rock> rocks(group.count);
  std::vector<Spot> spots(group.count);
  for (uint32_t i = 0; i < group.count; ++i) {
    rocks[i] = rocks_[order[i]];
    spots[i] = spots_[order[i]];
  }
  std::copy(rocks.begin(), rocks.end(), rocks_.begin() + group.first);
  std::copy(spots.begin(), spots.end(), spots_.begin() + group.first);
  for (const auto& [first, count] : leaves) AddCell(group.first + first, count);
  group.cellCount = static_cast<uint32_t>(cells_.size()) - group.firstCell;
}

void RockField::AddCell(uint32_t first, uint32_t count) {
  Vec3 low = spots_[first].position, high = low;
  float largest = 0.0f;
  for (uint32_t i = first; i < first + count; ++i) {
    const Vec3 p = spots_[i].position;
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    largest = std::max(largest, spots_[i].size);
  }
  Cell cell;
  cell.centre = (low + high) * 0.5f;
  for (uint32_t i = first; i < first + count; ++i) {
    cell.reach = std::max(cell.reach, (spots_[i].position - cell.centre).Length());
  }
  cell.largestSize = largest;
  cell.first = first;
  cell.count = count;
  cells_.push_back(cell);
}

void RockField::MoveEpoch(double now) {
  // Each phase moves on by what its rock turned between the two epochs, worked out in double
  // precision and wrapped as the turn's own angle is.
  for (Rock& rock : rocks_) {
    double degrees =
        std::fmod(rock.phase + static_cast<double>(rock.degreesPerSecond) * (now - epoch_), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    const auto phase = static_cast<float>(degrees);
    rock.phase = phase < 360.0f ? phase : 0.0f;
  }
  epoch_ = now;
  version_ = NextVersion();
}

}  // namespace solar
