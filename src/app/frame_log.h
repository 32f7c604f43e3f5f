#pragma once

#include <string>
#include <vector>

#include "platform/render/render_backend.h"

namespace solar {

// One line for every frame of a run: how long it took, where the time went and what work it
// did, so that a frame far longer than the others can be told apart: one that did more (drew
// the sky again, compiled a program, uploaded pictures) from one that waited for a core other
// programs held (its wall time well above its CPU time on a core of its own).
class FrameLog {
 public:
  struct Frame {
    double wallMs = 0.0;       // the whole frame, the GPU's share included
    double updateMs = 0.0;     // input, behaviours, tasks
    double submitMs = 0.0;     // the render back end's calls
    double cpuMs = 0.0;        // the process's CPU, every thread
    double threadCpuMs = 0.0;  // the frame thread's CPU
    RenderStats work;
  };

  void Add(const Frame& frame) { frames_.push_back(frame); }
  const std::vector<Frame>& Frames() const { return frames_; }
  // A header naming the columns, then a line a frame: its index, when it began (the wall times
  // of the frames before it, as --stats counts the first second), its figures, and last its
  // wall time over the run's median; a frame that began after settleMs and took more than
  // twice the median is marked "spike".
  std::string Text(double settleMs) const;

 private:
  std::vector<Frame> frames_;
};

}  // namespace solar
