#include "platform/app/png_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace solar {

bool PngFile::Write(const std::string& path, const Image& image) {
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    return false;
  }
  const int stride = image.width * 4;
  // Starting at the last row with a negative stride flips the picture as it is written.
  const uint8_t* lastRow = image.rgba.data() + static_cast<size_t>(image.height - 1) * stride;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, lastRow, -stride) != 0;
}

}  // namespace solar
