#include "platform/core/background_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace solar {
namespace {

#if defined(__linux__)
int ThisThreadsNiceness() {
  return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

// A worker that shares a core with the frame thread must not slow its frames down much: it
// runs below the thread that made it, which keeps its own priority.
TEST(BackgroundJobsTest, WorkersRunBelowTheThreadThatMadeThem) {
  const int mine = ThisThreadsNiceness();
  std::atomic<int> theirs{-100};
  std::atomic<bool> done{false};
  {
    BackgroundJobs jobs(1);
    jobs.Run([&] {
      theirs = ThisThreadsNiceness();
      done = true;
    });
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(theirs, std::min(mine + BackgroundJobs::kWorkerNiceness, 19));
  EXPECT_EQ(ThisThreadsNiceness(), mine);
}

// Work the frame waits for anyway (the pictures of a program's start) runs beside it.
TEST(BackgroundJobsTest, WorkersAskedForNoNicenessRunBesideTheirMaker) {
  const int mine = ThisThreadsNiceness();
  std::atomic<int> theirs{-100};
  std::atomic<bool> done{false};
  {
    BackgroundJobs jobs(1, 0);
    jobs.Run([&] {
      theirs = ThisThreadsNiceness();
      done = true;
    });
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(theirs, mine);
}
#endif

}  // namespace
}  // namespace solar
