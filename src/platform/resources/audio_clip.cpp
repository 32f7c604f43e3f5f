#include "platform/resources/audio_clip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

// The one translation unit that holds the decoder's implementation, so that every build
// (including the web one) links the same code without a system library.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
// (GCC's alone; clang, which builds the browser page, has no such warning)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace solar {
namespace {

// The value of "KEY=value" among the stream's comments, when it is a whole number.
std::optional<size_t> CommentNumber(const stb_vorbis_comment& comments, std::string_view key) {
  for (int i = 0; i < comments.comment_list_length; ++i) {
    const std::string_view entry(comments.comment_list[i]);
    if (entry.size() <= key.size() || entry.substr(0, key.size()) != key ||
        entry[key.size()] != '=') {
      continue;
    }
    const std::string_view digits = entry.substr(key.size() + 1);
    size_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc() && end == digits.data() + digits.size()) return value;
  }
  return std::nullopt;
}

}  // namespace

std::vector<int16_t> AudioClip::LoopSamples() const {
  if (loopLength == 0) return samples;
  const auto begin = samples.begin() + static_cast<std::ptrdiff_t>(loopStart * channels);
  std::vector<int16_t> loop(begin, begin + static_cast<std::ptrdiff_t>(loopLength * channels));
  // A lossy coder leaves slightly different errors where the loop ends and where it begins,
  // enough for a tick at the seam. What comes before the loop's start is the same music as
  // its end, and runs straight into the start: fade the end into it.
  const size_t fade = std::min({loopStart, loopLength / 2, static_cast<size_t>(sampleRate / 20)});
  for (size_t j = 0; j < fade; ++j) {
    const float w = static_cast<float>(j + 1) / static_cast<float>(fade);
    const size_t out = (loopLength - fade + j) * channels;
    const size_t before = (loopStart - fade + j) * channels;
    for (int c = 0; c < channels; ++c) {
      const float mixed = (1.0f - w) * static_cast<float>(loop[out + c]) +
                          w * static_cast<float>(samples[before + c]);
      loop[out + c] = static_cast<int16_t>(std::lround(mixed));
    }
  }
  return loop;
}

std::optional<AudioClip> AudioClip::DecodeVorbis(const std::vector<uint8_t>& bytes,
                                                 std::string name) {
  if (bytes.empty()) return std::nullopt;
  int error = 0;
  stb_vorbis* stream =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (stream == nullptr) return std::nullopt;
  const stb_vorbis_info info = stb_vorbis_get_info(stream);
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = static_cast<int>(info.sample_rate);
  clip.channels = info.channels;
  const unsigned frames = stb_vorbis_stream_length_in_samples(stream);
  clip.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(info.channels));
  const int decoded = stb_vorbis_get_samples_short_interleaved(
      stream, info.channels, clip.samples.data(), static_cast<int>(clip.samples.size()));
  clip.samples.resize(static_cast<size_t>(decoded) * static_cast<size_t>(info.channels));
  const stb_vorbis_comment comments = stb_vorbis_get_comment(stream);
  const std::optional<size_t> start = CommentNumber(comments, "LOOPSTART");
  const std::optional<size_t> length = CommentNumber(comments, "LOOPLENGTH");
  stb_vorbis_close(stream);
  if (clip.channels <= 0 || clip.samples.empty()) return std::nullopt;
  // A loop that does not lie inside the clip is ignored: the whole clip loops.
  if (start && length && *length > 0 && *start + *length <= clip.FrameCount()) {
    clip.loopStart = *start;
    clip.loopLength = *length;
  }
  return clip;
}

}  // namespace solar
