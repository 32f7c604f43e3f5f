#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace solar::music {

// Encodes interleaved stereo samples (-1 … 1) as an Ogg Vorbis stream, with the given comments
// ("KEY", "value"); quality from -0.1 (smallest) to 1 (best).
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& stereo, int sampleRate, float quality,
                                  const std::vector<std::pair<std::string, std::string>>& comments);

}  // namespace solar::music
