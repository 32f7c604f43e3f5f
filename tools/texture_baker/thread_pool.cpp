/*
 * Runs a job list on the calling thread and its helpers. They draw indexes from one atomic
 * counter, so no job runs twice, and joining ends the call.
 */
#include "thread_pool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace solar::baker {

void ThreadPool::Run(const std::vector<std::function<void()>>& jobs, int threads) {
  std::atomic<std::size_t> next{0};
  auto worker = [&]() {
    for (std::size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
  };
  const int count = std::max(1, std::min<int>(threads, static_cast<int>(jobs.size())));
  std::vector<std::thread> pool;
  for (int i = 1; i < count; ++i) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
}

}  // namespace solar::baker
