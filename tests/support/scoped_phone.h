#pragma once

#include "platform/app/platform_kind.h"

namespace solar::testing {

// Runs the rest of a scope as a phone (or, with false, as a desktop) and puts the platform kind
// back afterwards, so that one test's phone does not leak into the next.
class ScopedPhone {
 public:
  explicit ScopedPhone(bool phone = true) : previous_(PlatformKind::IsPhone()) {
    PlatformKind::SetPhone(phone);
  }
  ~ScopedPhone() { PlatformKind::SetPhone(previous_); }
  ScopedPhone(const ScopedPhone&) = delete;
  ScopedPhone& operator=(const ScopedPhone&) = delete;

 private:
  bool previous_;
};

}  // namespace solar::testing
