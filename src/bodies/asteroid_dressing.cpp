/*
 * Works through a queue of asteroids in slices: Restart fills it and Continue takes a slice per
 * new frame, both through DressBatch, which advances next_.
 */
#include "bodies/asteroid_dressing.h"

#include <algorithm>

#include "bodies/asteroid_handler.h"

namespace solar {

void AsteroidDressing::Restart(const std::vector<AsteroidHandler*>& asteroids, uint64_t frame,
                               const Dress& dress) {
  waiting_.assign(asteroids.begin(), asteroids.end());
  next_ = 0;
  DressBatch(frame, dress);
}

void AsteroidDressing::Continue(uint64_t frame, const Dress& dress) {
  if (UnderWay() && frame != lastFrame_) DressBatch(frame, dress);
}

void AsteroidDressing::DressBatch(uint64_t frame, const Dress& dress) {
  lastFrame_ = frame;
  // With 4500 waiting, batches end at 2000, 4000 and 4500.
  const std::size_t end = std::min(waiting_.size(), next_ + kPerFrame);
  while (next_ < end) {
    if (AsteroidHandler* asteroid = waiting_[next_].Get()) dress(*asteroid);
    ++next_;
  }
  if (!UnderWay()) {
    waiting_.clear();
    waiting_.shrink_to_fit();
    // Reset with the list, so Waiting gives 0.
    next_ = 0;
  }
}

}  // namespace solar
