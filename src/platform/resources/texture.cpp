#include "platform/resources/texture.h"

namespace solar {

const Image& Texture::Pixels() const {
  static const Image kNone;
  if (!Arrived()) return kNone;
  if (!decoded_ && decoder_) {
    image_ = decoder_().value_or(Image{});
    // A damaged file is tried once; it then draws as if it had no pixels.
    decoded_ = true;
    decodes_ = !image_.Empty();
    if (image_.Empty()) decoder_ = nullptr;
  }
  return image_;
}

bool Texture::Arrived() const {
  if (settled_ && !settled_()) return false;
  settled_ = nullptr;
  return true;
}

bool Texture::Decodes() const {
  // A picture on its way counts as drawable; should it not decode once it has come, it draws
  // as missing then.
  if (IsRenderTarget() || AwaitsFile()) return true;
  if (!decodes_) {
    Pixels();
    // Only the answer is kept: the renderer may well upload a smaller member of the family,
    // and a large picture held for nothing would cost more memory than all it draws.
    ReleasePixels();
  }
  return decodes_.value_or(false);
}

void Texture::ReleasePixels() const {
  if (!decoder_) return;
  image_ = Image{};
  decoded_ = false;
}

}  // namespace solar
