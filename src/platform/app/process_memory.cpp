#include "platform/app/process_memory.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#endif

namespace solar {

double ProcessMemory::PeakMegabytes() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  // Linux gives kilobytes.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
#else
  return 0.0;
#endif
}

}  // namespace solar
