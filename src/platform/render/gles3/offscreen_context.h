#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/resources/image.h"

namespace solar {

// An OpenGL ES 3.0 context without a window (EGL surfaceless, or a pbuffer where that is
// missing; Mesa's software renderer when there is no GPU), drawing into a framebuffer of a fixed
// size with RGBA8 colour and 24-bit depth, multisampled when asked (and resolved into a plain
// one to be read).
class OffscreenContext {
 public:
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Null with *error saying what is missing when no context can be made. samples above 1 asks
  // for multisampling, with at most as many samples as the device has; chooseSamples, when
  // given, turns the samples asked into those to use once the renderer's name is known.
  static std::unique_ptr<OffscreenContext> Create(
      int width, int height, std::string* error, int samples = 1,
      const std::function<int(std::string_view renderer, int asked)>& chooseSamples = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The framebuffer that stands for the screen.
  unsigned Framebuffer() const { return framebuffer_; }
  // Samples per pixel of that framebuffer: 1 when it is not multisampled.
  int Samples() const { return samples_; }
  // Resolves the multisampled picture into the one that is read, as a window's swap would.
  void Resolve() const;
  // Waits until everything drawn so far is done.
  void Finish() const;
  // Waits for the drawing so far and reads the framebuffer (rows bottom to top).
  Image ReadPixels() const;
  // The GL renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string RendererName() const;

 private:
  OffscreenContext() = default;
  bool MakeFramebuffer(int samples, std::string* error);

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 1;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
  // The plain framebuffer a multisampled one resolves into; 0 when not multisampled.
  unsigned resolveFramebuffer_ = 0;
  unsigned resolveColour_ = 0;
};

}  // namespace solar
