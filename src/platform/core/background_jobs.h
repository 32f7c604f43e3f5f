#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace solar {

// Work taken off the frame thread, such as decoding pictures: a few worker threads on the
// desktop. In the browser there are no threads and the frame thread must never wait, so there
// a job runs at once, inside Run. Jobs must not touch the scene; they hand their results back
// through state of their own that the frame thread polls.
class BackgroundJobs {
 public:
  // Steps of niceness (Linux) by which workers run below the thread that made them: sharing a
  // core with the frame thread and the software renderer's threads, they take about a tenth
  // of it, so that a picture arrives a little later rather than a frame taking three times as
  // long while it is decoded.
  static constexpr int kWorkerNiceness = 10;

  // niceness: steps below the maker at which the workers run (0: beside it).
  explicit BackgroundJobs(int workers = 2, int niceness = kWorkerNiceness);
  // Waits for the job that is running on each worker; jobs not yet started are dropped.
  ~BackgroundJobs();
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  void Run(std::function<void()> job);
  // Whether Run hands jobs to other threads (false in the browser).
  static bool Threaded();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  int niceness_ = kWorkerNiceness;
  bool stopping_ = false;
};

}  // namespace solar
