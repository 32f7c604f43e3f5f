#pragma once

#include <cstddef>
#include <vector>

namespace solar::baker {

// A picture held as floats 0..1 per channel, row 0 at the top, for painting before encoding.
class Image {
 public:
  Image() = default;
  Image(int width, int height, int channels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Channels() const { return channels_; }
  bool Empty() const { return pixels_.empty(); }

  float& At(int x, int y, int c) { return pixels_[Index(x, y, c)]; }
  float At(int x, int y, int c) const { return pixels_[Index(x, y, c)]; }
  float* Row(int y) { return &pixels_[Index(0, y, 0)]; }
  const float* Row(int y) const { return &pixels_[Index(0, y, 0)]; }
  std::vector<float>& Pixels() { return pixels_; }
  const std::vector<float>& Pixels() const { return pixels_; }

  // Bilinear sample with u wrapping round (longitude) and v clamped; u, v in 0..1, v = 0 at the
  // top row.
  float Sample(float u, float v, int c) const;
  // Same picture with another number of channels: grey spreads to RGB, RGB averages to grey,
  // a missing alpha reads 1.
  Image WithChannels(int channels) const;
  // Resampled to another size with a Mitchell filter.
  Image Resized(int width, int height) const;

 private:
  std::size_t Index(int x, int y, int c) const {
    return (static_cast<std::size_t>(y) * width_ + x) * channels_ + c;
  }

  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
  std::vector<float> pixels_;
};

}  // namespace solar::baker
