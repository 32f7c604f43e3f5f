#include "platform/core/tracked_components.h"

namespace solar {

void TrackedComponents::Remove(std::size_t slot, std::size_t index) {
  if (slot < lists_.size() && lists_[slot]) lists_[slot]->Clear(index);
}

}  // namespace solar
