#pragma once

// One place that names the coroutine support library, which some standard libraries still ship
// only under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace solar::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace solar::coro
#else
#include <experimental/coroutine>
namespace solar::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace solar::coro
#endif
