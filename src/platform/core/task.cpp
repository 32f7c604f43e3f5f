#include "platform/core/task.h"

namespace solar {

uint64_t& Task::CurrentFrame() {
  static uint64_t frame = 0;
  return frame;
}

coro::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle finished) noexcept {
  auto& promise = finished.promise();
  if (promise.continuation) return promise.continuation;
  return coro::noop_coroutine();
}

void Task::YieldAwaiter::await_suspend(Handle suspended) noexcept {
  auto& chain = suspended.promise().chain;
  if (!chain) return;
  chain->leaf = suspended;
  chain->resumeFrame = CurrentFrame() + 1;
}

coro::coroutine_handle<> Task::Awaiter::await_suspend(Handle parent) noexcept {
  auto& promise = child.promise();
  promise.chain = parent.promise().chain;
  promise.continuation = parent;
  return child;
}

void Task::Awaiter::await_resume() {
  if (child && child.promise().failure) std::rethrow_exception(child.promise().failure);
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

}  // namespace solar
