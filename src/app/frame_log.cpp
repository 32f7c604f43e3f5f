/*
 * Formats the recorded frames as a text table. Text first needs every wall time to find the
 * median, so the table can only be made from a finished set of frames, not line by line during the
 * run.
 */
#include "app/frame_log.h"

#include <cinttypes>
#include <cstdio>

#include "app/frame_times.h"

namespace solar {
namespace {

constexpr double kSpikeOverMedian = 2.0;

std::string Line(size_t index, double startMs, const FrameLog::Frame& f, double median,
                 bool settled) {
  // A zero median gives a ratio of 0, so no frame is marked then.
  const double overMedian = median > 0.0 ? f.wallMs / median : 0.0;
  const RenderStats& w = f.work;
  char line[320];
  std::snprintf(line, sizeof line,
                "%zu %.2f %.2f %.2f %.2f %.2f %.2f %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64
                " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %.2f%s\n",
                index, startMs, f.wallMs, f.updateMs, f.submitMs, f.cpuMs, f.threadCpuMs,
                w.skyBands, w.skiesDrawn, w.programsBuilt, w.meshesUploaded, w.picturesUploaded,
                w.pictureBytes / 1024, w.pictureStorage, w.renderTargetsMade, w.drawCalls,
                overMedian, settled && overMedian > kSpikeOverMedian ? " spike" : "");
  return line;
}

}  // namespace

std::string FrameLog::Text(double settleMs) const {
  FrameTimes walls;
  for (const Frame& frame : frames_) walls.Add(frame.wallMs);
  const double median = walls.Median();
  // These names must keep the order of the values in Line's format.
  std::string text =
      "# frame start_ms wall_ms update_ms submit_ms cpu_ms thread_cpu_ms sky_bands skies "
      "programs meshes pictures picture_kb storage render_targets draws over_median\n";
  double startMs = 0.0;
  for (size_t i = 0; i < frames_.size(); ++i) {
    // With walls of 10, 10 and 50 ms the median is 10; the third frame starts at 20 with ratio
    // 5.00, a spike if settleMs is 20 or less.
    text += Line(i, startMs, frames_[i], median, startMs >= settleMs);
    startMs += frames_[i].wallMs;
  }
  return text;
}

}  // namespace solar
