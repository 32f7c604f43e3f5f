#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/resources/image.h"

namespace solar {

// Turns the bytes of a PNG or JPEG file into an RGBA8 image with the bottom row first, the
// order GL reads textures in.
class ImageDecoder {
 public:
  // The picture, or nullopt with the reason in *error (when error is given).
  static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace solar
