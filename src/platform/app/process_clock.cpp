#include "platform/app/process_clock.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <ctime>
#endif

namespace solar {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
double Milliseconds(clockid_t clock) {
  timespec now{};
  if (clock_gettime(clock, &now) != 0) return 0.0;
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}
#endif

}  // namespace

double ProcessClock::CpuMilliseconds() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return Milliseconds(CLOCK_PROCESS_CPUTIME_ID);
#else
  return 0.0;
#endif
}

double ProcessClock::ThreadCpuMilliseconds() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  return Milliseconds(CLOCK_THREAD_CPUTIME_ID);
#else
  return 0.0;
#endif
}

}  // namespace solar
