#include "image.h"

#include <algorithm>
#include <cmath>

#include "image_file.h"

namespace solar::baker {

Image::Image(int width, int height, int channels)
    : width_(width),
      height_(height),
      channels_(channels),
      pixels_(static_cast<std::size_t>(width) * height * channels, 0.0f) {}

float Image::Sample(float u, float v, int c) const {
  const float x = u * static_cast<float>(width_) - 0.5f;
  const float y =
      std::clamp(v * static_cast<float>(height_) - 0.5f, 0.0f, static_cast<float>(height_ - 1));
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const float tx = x - fx;
  const float ty = y - fy;
  const int x0 = ((static_cast<int>(fx) % width_) + width_) % width_;
  const int x1 = (x0 + 1) % width_;
  const int y0 = static_cast<int>(fy);
  const int y1 = std::min(y0 + 1, height_ - 1);
  const float top = At(x0, y0, c) * (1 - tx) + At(x1, y0, c) * tx;
  const float bottom = At(x0, y1, c) * (1 - tx) + At(x1, y1, c) * tx;
  return top * (1 - ty) + bottom * ty;
}

Image Image::WithChannels(int channels) const {
  Image out(width_, height_, channels);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float rgba[4] = {0, 0, 0, 1};
      if (channels_ < 3) {
        rgba[0] = rgba[1] = rgba[2] = At(x, y, 0);
        if (channels_ == 2) rgba[3] = At(x, y, 1);
      } else {
        for (int c = 0; c < channels_; ++c) rgba[c] = At(x, y, c);
      }
      if (channels == 1) {
        out.At(x, y, 0) = (rgba[0] + rgba[1] + rgba[2]) / 3.0f;
      } else if (channels == 2) {
        out.At(x, y, 0) = (rgba[0] + rgba[1] + rgba[2]) / 3.0f;
        out.At(x, y, 1) = rgba[3];
      } else {
        for (int c = 0; c < channels; ++c) out.At(x, y, c) = rgba[c];
      }
    }
  }
  return out;
}

Image Image::Resized(int width, int height) const {
  if (width == width_ && height == height_) return *this;
  Image out(width, height, channels_);
  ImageFile::Resample(*this, out);
  return out;
}

}  // namespace solar::baker
