#pragma once

#include <functional>
#include <vector>

namespace solar::baker {

// Runs independent jobs on a few threads and waits for all of them. Jobs are taken in list
// order; each writes only its own results, so the outcome does not depend on the threads.
class ThreadPool {
 public:
  static void Run(const std::vector<std::function<void()>>& jobs, int threads);
};

}  // namespace solar::baker
