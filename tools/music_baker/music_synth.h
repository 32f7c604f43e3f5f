#pragma once

#include <cstddef>
#include <vector>

namespace solar::music {

// A calm piece for the menu, made from sine tones: four slow chords that fade into each other
// under a scatter of soft bell notes. Every tone's frequency is a whole number of cycles per
// loop and every fade wraps round the loop's end, so the loop repeats without a seam.
struct Piece {
  int sampleRate = 0;
  // Frames of the loop (a frame holds one sample per channel).
  size_t frames = 0;
  // Left and right, interleaved, within -1 … 1.
  std::vector<float> samples;
};

Piece Compose(int sampleRate, double loopSeconds);

}  // namespace solar::music
