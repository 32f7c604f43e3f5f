#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/resources/audio_clip.h"

namespace solar {
namespace {

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// |a - 2b + c|: how sharply the wave bends at b. A click is a sudden bend.
int Bend(const std::vector<int16_t>& s, size_t a, size_t b, size_t c) {
  return std::abs(static_cast<int>(s[a]) - 2 * static_cast<int>(s[b]) + static_cast<int>(s[c]));
}

TEST(ShippedMusic, IsASeamlessStereoLoopAtAGentleLevel) {
  const auto bytes = ReadBytes(std::filesystem::path(SOLAR_RESOURCES_DIR) / "Audio" / "Music.ogg");
  ASSERT_FALSE(bytes.empty()) << "the baker did not write Audio/Music.ogg";
  auto clip = AudioClip::DecodeVorbis(bytes, "Music");
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 44100);
  ASSERT_GT(clip->loopLength, 20u * 44100u) << "the loop is marked in the stream's comments";
  const std::vector<int16_t> loop = clip->LoopSamples();
  ASSERT_EQ(loop.size(), clip->loopLength * 2);

  int peak = 0;
  double energy = 0.0;
  for (int16_t s : loop) {
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    energy += static_cast<double>(s) * s;
  }
  const double rms = std::sqrt(energy / static_cast<double>(loop.size()));
  EXPECT_GT(rms, 1000.0) << "music, not silence";
  EXPECT_LT(peak, 26000) << "room left below full scale";

  // Round the seam (last frame, then the first again) the wave bends no more sharply than it
  // does anywhere near it: no click where the loop starts over.
  const size_t frames = clip->loopLength;
  for (size_t channel = 0; channel < 2; ++channel) {
    auto at = [&](size_t frame) { return frame * 2 + channel; };
    int nearby = 0;
    for (size_t f = 1; f + 1 < 4000; ++f)
      nearby = std::max(nearby, Bend(loop, at(f - 1), at(f), at(f + 1)));
    for (size_t f = frames - 4000; f + 1 < frames; ++f) {
      nearby = std::max(nearby, Bend(loop, at(f - 1), at(f), at(f + 1)));
    }
    const int seam = std::max(Bend(loop, at(frames - 2), at(frames - 1), at(0)),
                              Bend(loop, at(frames - 1), at(0), at(1)));
    EXPECT_LE(seam, 2 * nearby + 8) << "channel " << channel;
  }
}

TEST(ShippedMusic, BytesThatAreNoVorbisDecodeToNothing) {
  EXPECT_FALSE(AudioClip::DecodeVorbis({}, "empty").has_value());
  EXPECT_FALSE(AudioClip::DecodeVorbis({'O', 'g', 'g', 'S', 0, 2, 1, 1, 1}, "cut").has_value());
  auto bytes = ReadBytes(std::filesystem::path(SOLAR_RESOURCES_DIR) / "Audio" / "Music.ogg");
  bytes.resize(bytes.size() / 3);
  // A stream cut short still plays what it holds, and its loop mark (now past its end) is
  // ignored, so the part that is there loops.
  auto cut = AudioClip::DecodeVorbis(bytes, "cut");
  if (cut) {
    EXPECT_EQ(cut->loopLength, 0u);
    EXPECT_EQ(cut->LoopSamples().size(), cut->samples.size());
  }
}

}  // namespace
}  // namespace solar
