#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace solar {

// The objects that draw one shared mesh copy. Joining and leaving take constant time, so that
// redressing a field of many thousands of asteroids is not quadratic; the order of the users
// is not kept (a leaving user's place goes to the last one). Users destroyed without leaving
// are dropped as the list grows, so their references do not pile up.
class MeshUsers {
 public:
  MeshUsers() = default;
  explicit MeshUsers(SceneObject& firstUser) { Add(firstUser); }

  // Nothing changes for a user already in the list.
  void Add(SceneObject& user);
  // Nothing changes for an object that is not a user.
  void Remove(const SceneObject& user);
  bool Contains(const SceneObject& user) const;

  std::size_t size() const { return users_.size(); }
  bool empty() const { return users_.empty(); }
  auto begin() const { return users_.begin(); }
  auto end() const { return users_.end(); }

 private:
  // The slot of a live user; a slot whose user has died reads as none.
  std::size_t* SlotOf(const SceneObject& user);
  void DropDestroyed();

  std::vector<Ref<SceneObject>> users_;
  // The address each slot was filled with, kept beside it: a dead user's reference no longer
  // tells its address, and the index must still find and move its entry.
  std::vector<const SceneObject*> addresses_;
  std::unordered_map<const SceneObject*, std::size_t> slots_;
  std::size_t sweepAt_ = 64;
};

}  // namespace solar
