#pragma once

#include <string>

#include "platform/resources/image.h"

namespace solar {

// Writes pictures as PNG files (screenshots, failed render tests).
class PngFile {
 public:
  // The image's rows run bottom to top (as GL reads them); the file's run top to bottom.
  // False when the file cannot be written.
  static bool Write(const std::string& path, const Image& image);
};

}  // namespace solar
