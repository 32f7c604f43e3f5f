#pragma once

#include <concepts>
#include <memory>

#include "platform/core/object.h"

namespace solar {

// A non-owning reference to a scene object or component that reads as none once its target has
// been destroyed, even when the target's memory is reused by a new object. Ref<A> binds only to
// an A (or something derived from it).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  requires std::derived_from<U, T> Ref(U* target) {
    if (target != nullptr && target->IsAlive()) {
      lifeline_ = target->GetLifeline();
      pointer_ = target;
    }
  }
  template <class U>
  requires std::derived_from<U, T> Ref(U& target) : Ref(&target) {}
  template <class U>
  requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return lifeline_ && lifeline_->target != nullptr ? pointer_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Asks the processor to fetch the target's liveness and its first bytes ahead of use. Safe on
  // a reference whose target is gone: a prefetch reads nothing and cannot fault.
  void Prefetch() const {
    __builtin_prefetch(lifeline_.get());
    __builtin_prefetch(pointer_);
  }

  void Reset() {
    lifeline_.reset();
    pointer_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::shared_ptr<Lifeline> lifeline_;
  T* pointer_ = nullptr;
};

}  // namespace solar
