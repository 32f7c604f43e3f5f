#include "platform/resources/image_decoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

// The one translation unit that holds the decoder's implementation, so that every build
// (including the web one) links the same code without a system library.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace solar {
namespace {

constexpr int kChannels = 4;

// Files store the top row first; swapping rows in place avoids the decoder's global flip
// setting, which would leak into every other caller.
void FlipRows(Image& image) {
  const size_t rowBytes = static_cast<size_t>(image.width) * kChannels;
  std::vector<uint8_t> scratch(rowBytes);
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = image.rgba.data() + static_cast<size_t>(top) * rowBytes;
    uint8_t* b = image.rgba.data() + static_cast<size_t>(bottom) * rowBytes;
    std::memcpy(scratch.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, scratch.data(), rowBytes);
  }
}

}  // namespace

std::optional<Image> ImageDecoder::Decode(std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<Image> {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("empty file");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("file too large");

  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                          &height, &channelsInFile, kChannels);
  if (pixels == nullptr) return fail(stbi_failure_reason());

  Image image;
  image.width = width;
  image.height = height;
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * kChannels;
  image.rgba.assign(pixels, pixels + size);
  stbi_image_free(pixels);
  FlipRows(image);
  return image;
}

}  // namespace solar
