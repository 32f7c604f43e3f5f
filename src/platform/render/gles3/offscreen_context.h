#pragma once

#include <memory>
#include <string>

#include "platform/resources/image.h"

namespace solar {

// An OpenGL ES 3.0 context without a window (EGL surfaceless, or a pbuffer where that is
// missing; Mesa's software renderer when there is no GPU), drawing into a framebuffer of a fixed
// size with RGBA8 colour and 24-bit depth.
class OffscreenContext {
 public:
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Null with *error saying what is missing when no context can be made.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* error);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The framebuffer that stands for the screen.
  unsigned Framebuffer() const { return framebuffer_; }
  // Waits until everything drawn so far is done.
  void Finish() const;
  // Waits for the drawing so far and reads the framebuffer (rows bottom to top).
  Image ReadPixels() const;
  // The GL renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string RendererName() const;

 private:
  OffscreenContext() = default;
  bool MakeFramebuffer(std::string* error);

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
};

}  // namespace solar
