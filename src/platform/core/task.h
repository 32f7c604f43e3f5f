#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/coroutine.h"

namespace solar {

// Yielded by a task to be resumed in the next frame: `co_yield NextFrame{};`
struct NextFrame {};

// The schedule of one started task and the tasks it awaits: which suspended frame runs next,
// and from which frame on.
struct TaskChain {
  coro::coroutine_handle<> leaf;
  uint64_t resumeFrame = 0;
};

// A resumable routine (C++20 coroutine) driven by the frame loop. Created suspended; started by
// Behaviour::StartTask or Runtime::StartTask, which runs its first step at once. Inside a task:
//   co_yield NextFrame{};   resume in the next frame;
//   co_await OtherTask();   start another task and continue when it has ended.
class Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct YieldAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle suspended) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::shared_ptr<TaskChain> chain;
    coro::coroutine_handle<> continuation;
    std::exception_ptr failure;

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    YieldAwaiter yield_value(NextFrame) noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }
  };

  struct Awaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
  };

  Task() = default;
  explicit Task(Handle handle) : handle_(handle) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle GetHandle() const { return handle_; }

  Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  // The frame number the frame loop is in; a yielding task resumes from the next one on.
  static uint64_t& CurrentFrame();

 private:
  Handle handle_;
};

}  // namespace solar
