#include "platform/core/background_jobs.h"

#include <utility>

namespace solar {

bool BackgroundJobs::Threaded() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

BackgroundJobs::BackgroundJobs(int workers) {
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
