#include "foundation/mesh_users.h"

#include <algorithm>

namespace solar {

std::size_t* MeshUsers::SlotOf(const SceneObject& user) {
  const auto found = slots_.find(&user);
  if (found == slots_.end()) return nullptr;
  return &found->second;
}

bool MeshUsers::Contains(const SceneObject& user) const {
  const auto found = slots_.find(&user);
  return found != slots_.end() && users_[found->second].Get() == &user;
}

void MeshUsers::Add(SceneObject& user) {
  if (std::size_t* slot = SlotOf(user)) {
    // The address may be a destroyed user's, now taken by a new object: the slot is reused.
    users_[*slot] = Ref<SceneObject>(user);
    return;
  }
  if (users_.size() >= sweepAt_) DropDestroyed();
  slots_.emplace(&user, users_.size());
  users_.emplace_back(user);
  addresses_.push_back(&user);
}

void MeshUsers::Remove(const SceneObject& user) {
  std::size_t* found = SlotOf(user);
  if (found == nullptr || users_[*found].Get() != &user) return;
  const std::size_t slot = *found;
  const std::size_t last = users_.size() - 1;
  slots_.erase(&user);
  if (slot != last) {
    users_[slot] = std::move(users_[last]);
    addresses_[slot] = addresses_[last];
    slots_[addresses_[slot]] = slot;
  }
  users_.pop_back();
  addresses_.pop_back();
}

void MeshUsers::DropDestroyed() {
  std::size_t kept = 0;
  slots_.clear();
  for (std::size_t i = 0; i < users_.size(); ++i) {
    if (!users_[i]) continue;
    users_[kept] = std::move(users_[i]);
    addresses_[kept] = addresses_[i];
    slots_.emplace(addresses_[kept], kept);
    ++kept;
  }
  users_.resize(kept);
  addresses_.resize(kept);
  // Twice the survivors before the next sweep: each sweep is paid for by as many additions.
  sweepAt_ = std::max<std::size_t>(64, kept * 2);
}

}  // namespace solar
