#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "system/solar_system_handler.h"

namespace solar {

class PlanetHandler;

// The bodies of the root's registry in its order, followed from frame to frame: a registry
// that grew (a load adds to it) is read on from where it was, a new one (a rebuild) again from
// its start. A rebuild that kept the map in place is read again too, but counts as new only
// where an entry's body changed. The guides visit every body once a frame; this spares each
// visit the name's map and the search of the body's object for its behaviour.
class RegistryBodies {
 public:
  // Brings the list in line with the root's registry. True when it was read again from the
  // start, so that whatever a caller keeps beside the list must be matched up again; the list
  // as it was then goes to previous, when given.
  bool Follow(const SolarSystemHandler& root, std::vector<Ref<PlanetHandler>>* previous = nullptr);

  size_t Size() const { return bodies_.size(); }
  // The body of entry i, or null when it is gone or its object holds none.
  PlanetHandler* Body(size_t i) const { return bodies_[i].Get(); }
  // The name entry i is registered under.
  const std::string& Name(size_t i) const { return map_->At(i).first; }
  // Asks for the memory of the bodies a few entries after i, which a pass over the list in its
  // order reads next: bodies lie all over the heap, and between frames the drawing pushes them
  // out of the caches. A hint only: it changes no result.
  void Prefetch(size_t i) const;
  // The same for a pass over some of the entries, in the order listed, at its k-th.
  void Prefetch(const std::vector<size_t>& listed, size_t k) const;

 private:
  static constexpr size_t kAhead = 4;
  bool Reread(const std::shared_ptr<TargetMap>& targets, const SolarSystemHandler& root,
              std::vector<Ref<PlanetHandler>>* previous);
  // Lists the entries of targets past those listed.
  void ReadOn(const TargetMap& targets);
  static PlanetHandler* BodyOf(const TargetMap& targets, size_t i);
  // Whether each entry listed still holds the body it was listed with.
  bool SameBodiesAsListed() const;
  // The three steps of a look ahead: an entry's liveness, its body's fields, its object.
  void PrefetchLiveness(size_t i) const;
  void PrefetchBody(size_t i) const;
  void PrefetchObject(size_t i) const;

  // Held, so that the map followed cannot be let go of and a new one come at its address.
  std::shared_ptr<TargetMap> map_;
  std::vector<Ref<PlanetHandler>> bodies_;
  // What each entry's reference reads its target's liveness from, kept alive by the entry.
  std::vector<const void*> lifelines_;
  // The registry's count of rebuilds when the list was last read from the start.
  int32_t changes_ = 0;
};

}  // namespace solar
