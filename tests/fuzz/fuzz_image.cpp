// The picture decoding path on any bytes: the header probe and the full decode agree, and a
// decoded picture holds exactly its width times height pixels.

#include <span>
#include <string>

#include "fuzz_target.h"
#include "platform/resources/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace solar;
  using fuzz::Fail;
  const std::span<const uint8_t> bytes(data, size);
  std::string probeError;
  const auto probed = ImageDecoder::Probe(bytes, &probeError);
  if (!probed && probeError.empty()) Fail("probe failed without a reason");
  std::string decodeError;
  const auto image = ImageDecoder::Decode(bytes, &decodeError);
  if (!image) {
    if (decodeError.empty()) Fail("decode failed without a reason");
    return 0;
  }
  if (image->width <= 0 || image->height <= 0) Fail("a picture of no size");
  if (image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)
    Fail("the pixels do not fill the picture");
  if (probed && (probed->width != image->width || probed->height != image->height))
    Fail("the probe and the decode disagree on the size");
  return 0;
}
