#include "platform/render/gles3/sky_cache.h"

#include "platform/render/gles3/gl.h"

namespace solar {

SkyCache::~SkyCache() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void SkyCache::Resize(int width, int height) {
  if (width == width_ && height == height_ && texture_ != 0) return;
  if (texture_ == 0) glGenTextures(1, &texture_);
  if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  width_ = width;
  height_ = height;
  bands_.Clear();
}

void SkyCache::BeginDrawing(const View& view, int first, int count, bool covered) {
  Resize(view.width, view.height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  const int bottom = SkyBands::FirstRow(first, height_);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, bottom, width_, SkyBands::FirstRow(first + count, height_) - bottom);
  if (!covered) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  bands_.Drawn(view, ((1u << count) - 1u) << first);
}

void SkyCache::EndDrawing() {
  glDisable(GL_SCISSOR_TEST);
}

void SkyCache::Show(unsigned framebuffer) {
  // The same size and format: the driver moves the bytes, with no pixel shaded.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace solar
