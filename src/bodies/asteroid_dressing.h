#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/ref.h"

namespace solar {

class AsteroidHandler;

// The asteroids of one field that still wait for their mesh, material, textures and collision
// shape. A field places all its asteroids at once but dresses them a batch a frame, so that a
// field of many thousands does not stall the frame it is reset in; each asteroid ends up with
// what dressing it at once would have given it.
class AsteroidDressing {
 public:
  using Dress = std::function<void(AsteroidHandler&)>;

  // Asteroids dressed in one frame.
  static constexpr std::size_t kPerFrame = 2000;

  // These asteroids wait instead of those waiting so far, in this order, and the first batch
  // is dressed at once: a field of up to a batch is dressed when this returns.
  void Restart(const std::vector<AsteroidHandler*>& asteroids, uint64_t frame, const Dress& dress);
  // The next batch, unless one was dressed in this frame already. Asteroids destroyed while
  // they waited are passed over.
  void Continue(uint64_t frame, const Dress& dress);
  bool UnderWay() const { return next_ < waiting_.size(); }
  // Asteroids not dressed yet, destroyed ones included.
  std::size_t Waiting() const { return waiting_.size() - next_; }

 private:
  void DressBatch(uint64_t frame, const Dress& dress);

  std::vector<Ref<AsteroidHandler>> waiting_;
  std::size_t next_ = 0;
  uint64_t lastFrame_ = 0;
};

}  // namespace solar
