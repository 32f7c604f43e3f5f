#pragma once

namespace solar {

// The size of what the program draws into, as the host reports it: pixels of the framebuffer,
// and the scale from layout units to pixels (2 on a high-density display).
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static float DpiScale() { return dpiScale_; }

  // Hosts call this when the window or canvas changes size.
  static void Set(int width, int height, float dpiScale = 1.0f) {
    width_ = width;
    height_ = height;
    dpiScale_ = dpiScale;
  }

 private:
  inline static int width_ = 1280;
  inline static int height_ = 720;
  inline static float dpiScale_ = 1.0f;
};

}  // namespace solar
