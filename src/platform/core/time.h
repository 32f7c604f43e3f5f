#pragma once

#include <cstdint>

namespace solar {

// The frame clock, advanced only by the frame loop.
class Time {
 public:
  // Duration of the current frame, real seconds.
  static float DeltaTime() { return deltaTime_; }
  // Sum of the frame durations so far, real seconds.
  static double TimeSinceStart() { return timeSinceStart_; }
  // Frames begun so far; the first frame is frame 1.
  static uint64_t FrameCount() { return frameCount_; }

 private:
  friend class Runtime;
  inline static float deltaTime_ = 0.0f;
  inline static double timeSinceStart_ = 0.0;
  inline static uint64_t frameCount_ = 0;
};

}  // namespace solar
