#include "platform/core/diagnostics.h"

#include <algorithm>

namespace solar {

void Diagnostics::Report(std::string id, std::string message) {
  // Recursive: a callback that reports again must not wait for itself.
  std::lock_guard<std::recursive_mutex> lock(reporting_.mutex);
  reported_.push_back({std::move(id), std::move(message)});
  if (onReport) onReport(reported_.back());
}

bool Diagnostics::Has(const std::string& id) const {
  return std::any_of(reported_.begin(), reported_.end(),
                     [&](const Diagnostic& d) { return d.id == id; });
}

}  // namespace solar
