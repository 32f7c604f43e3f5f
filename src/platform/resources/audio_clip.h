#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace solar {

// A sound decoded into memory: 16-bit samples, channels interleaved. A clip made to loop says
// where: its loop runs from loopStart for loopLength frames (one sample per channel), so the
// decoder's ramp at either end of the stream stays out of the loop.
struct AudioClip {
  std::string name;
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  size_t loopStart = 0;
  size_t loopLength = 0;

  size_t FrameCount() const { return channels > 0 ? samples.size() / channels : 0; }
  // The samples of the loop, its end faded into what leads into its start, or the whole clip
  // when it names no loop.
  std::vector<int16_t> LoopSamples() const;

  // Decodes Ogg Vorbis; the comments LOOPSTART and LOOPLENGTH (in frames) mark the loop. None
  // when the bytes are no Vorbis stream.
  static std::optional<AudioClip> DecodeVorbis(const std::vector<uint8_t>& bytes, std::string name);
};

}  // namespace solar
