#pragma once

#include <filesystem>
#include <optional>

#include "image.h"

namespace solar::baker {

// Decoding and encoding of picture files (PNG, JPEG), and the resampler behind Image::Resized.
class ImageFile {
 public:
  // The picture in the file with its own channel count, or none when it cannot be read.
  static std::optional<Image> Load(const std::filesystem::path& path);
  // Writes PNG with the image's channels; false when the file cannot be written.
  static bool SavePng(const Image& image, const std::filesystem::path& path);
  // Writes baseline JPEG (grey or RGB; alpha is dropped).
  static bool SaveJpeg(const Image& image, const std::filesystem::path& path, int quality = 90);
  // Resamples `source` into `target`, which already has the wanted size and the same channels.
  static void Resample(const Image& source, Image& target);
};

}  // namespace solar::baker
