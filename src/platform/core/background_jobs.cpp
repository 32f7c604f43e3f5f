#include "platform/core/background_jobs.h"

#include <algorithm>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace solar {
namespace {

void LowerThisThreadsPriority(int niceness) {
  if (niceness <= 0) return;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // On Linux the niceness of a thread id is that thread's alone, and a new thread starts with
  // its maker's; a failure leaves it as it was.
  constexpr int kNicest = 19;
  const auto self = static_cast<id_t>(gettid());
  const int inherited = getpriority(PRIO_PROCESS, self);
  setpriority(PRIO_PROCESS, self, std::min(inherited + niceness, kNicest));
#else
  (void)niceness;
#endif
}

}  // namespace

bool BackgroundJobs::Threaded() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

BackgroundJobs::BackgroundJobs(int workers, int niceness) : niceness_(niceness) {
  if (!Threaded()) return;
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

BackgroundJobs::~BackgroundJobs() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void BackgroundJobs::Run(std::function<void()> job) {
  if (workers_.empty()) {
    job();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundJobs::Work() {
  LowerThisThreadsPriority(niceness_);
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
  }
}

}  // namespace solar
