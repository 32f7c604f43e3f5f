#pragma once

namespace solar {

// CPU time this program has used, as the operating system counts it: against the wall clock it
// tells work done from time spent waiting for a core that other programs held.
class ProcessClock {
 public:
  // Every thread's CPU time since the process began (the renderer's and decoders' workers
  // included), milliseconds; 0 where the system does not tell.
  static double CpuMilliseconds();
  // The calling thread's CPU time, milliseconds; 0 where the system does not tell.
  static double ThreadCpuMilliseconds();
};

}  // namespace solar
