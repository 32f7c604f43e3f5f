#pragma once

#include <cstddef>
#include <vector>

namespace solar {

// Durations of the frames of a run, milliseconds, and the figures --stats reports.
class FrameTimes {
 public:
  void Add(double milliseconds) { times_.push_back(milliseconds); }
  std::size_t Count() const { return times_.size(); }
  double Median() const { return Percentile(50.0); }
  // The nearest-rank percentile: the smallest time that at least p percent of frames do not
  // exceed. 0 without frames.
  double Percentile(double p) const;
  // The longest frame that began after the run's first settleMs milliseconds (loading and
  // first uploads); 0 when no frame did.
  double LongestAfter(double settleMs) const;
  // The mean of the later half of the frames (from frame Count() / 2 on), once loading is
  // over: the same frames of two runs of equal length, whatever their pace, and summed, so
  // that a clock of coarse steps still gives the cost to a fraction of a step. 0 without
  // frames.
  double MeanOfLaterHalf() const;

 private:
  std::vector<double> times_;
};

}  // namespace solar
