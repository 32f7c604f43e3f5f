/*
 * Derives run figures on demand from frame times kept in recording order, which the settling and
 * later-half figures depend on; Percentile therefore sorts a copy.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <cmath>

namespace solar {

double FrameTimes::Percentile(double p) const {
  if (times_.empty()) return 0.0;
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  // Ranks count from 1: for five frames, p = 50 gives ceil(2.5) = 3, so index 2.
  const double rank =
      std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

double FrameTimes::LongestAfter(double settleMs) const {
  double elapsed = 0.0;
  double longest = 0.0;
  for (double time : times_) {
    // A frame already running when settleMs passes is not counted.
    if (elapsed >= settleMs) longest = std::max(longest, time);
    elapsed += time;
  }
  return longest;
}

double FrameTimes::MeanOfLaterHalf() const {
  if (times_.empty()) return 0.0;
  const size_t first = times_.size() / 2;
  double sum = 0.0;
  for (size_t i = first; i < times_.size(); ++i) sum += times_[i];
  return sum / static_cast<double>(times_.size() - first);
}

}  // namespace solar
