#pragma once

namespace solar {

// What the operating system says about this program's memory.
class ProcessMemory {
 public:
  // The most resident memory (RSS) the process has held so far, megabytes (2^20 bytes); 0
  // where the system does not tell.
  static double PeakMegabytes();
};

}  // namespace solar
