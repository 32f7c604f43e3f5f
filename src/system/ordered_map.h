#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace solar {

// A map from names to values that remembers the order in which names were first added, so
// walking it visits entries in registration order. Each name is held once.
template <class V>
class OrderedMap {
 public:
  // Adds the entry when the name is new; an existing entry keeps its value. True when added.
  bool TryAdd(std::string_view name, V value) {
    // One look-up for both the test and the insertion.
    auto [place, added] = index_.try_emplace(std::string(name), entries_.size());
    if (!added) return false;
    entries_.emplace_back(place->first, std::move(value));
    return true;
  }

  // Room for this many entries, so that a rebuild of a large registry does not grow its way
  // there.
  void Reserve(size_t count) {
    index_.reserve(count);
    entries_.reserve(count);
  }

  // The value under the name, created empty when the name is new.
  V& GetOrAdd(std::string_view name) {
    if (auto it = index_.find(name); it != index_.end()) return entries_[it->second].second;
    index_.emplace(std::string(name), entries_.size());
    return entries_.emplace_back(std::string(name), V{}).second;
  }

  // Where the name's entry stands, the entry created empty when the name is new.
  size_t IndexOfOrAdd(std::string_view name) {
    if (auto it = index_.find(name); it != index_.end()) return it->second;
    index_.emplace(std::string(name), entries_.size());
    entries_.emplace_back(std::string(name), V{});
    return entries_.size() - 1;
  }

  const V* Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(std::string_view name) {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(std::string_view name) const { return index_.find(name) != index_.end(); }
  // Where the name's entry stands in the order of registration, or Size() when it is not held.
  size_t IndexOf(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? entries_.size() : it->second;
  }

  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::pair<std::string, V>& At(size_t i) const { return entries_[i]; }
  std::pair<std::string, V>& At(size_t i) { return entries_[i]; }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
  std::vector<std::pair<std::string, V>> entries_;
};

}  // namespace solar
