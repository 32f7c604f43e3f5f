#pragma once

#include <cstdint>

#include "platform/render/gles3/sky_bands.h"

namespace solar {

// The sky as last drawn for a camera on a screen without multisampling (a software renderer's),
// kept in a texture of the camera's size, so that a frame whose view has not turned by more
// than a small part of a pixel shows it again, as a copy of its bytes, instead of drawing the
// map, the glows and the stars once more; as the view turns, the picture is drawn again a band
// at a time (SkyBands says which). (A multisampled screen draws its sky each frame: its stars'
// edges are smoothed per sample, which a copy cannot give, and a GPU that multisamples draws a
// sky in next to no time.)
class SkyCache {
 public:
  using View = SkyBands::View;

  SkyCache() = default;
  ~SkyCache();
  SkyCache(const SkyCache&) = delete;
  SkyCache& operator=(const SkyCache&) = delete;

  // The bands to draw again for view (SkyBands::ToDraw).
  uint32_t BandsToDraw(const View& view) const { return bands_.ToDraw(view); }
  // Whether the picture stands for view with at most some bands drawn again.
  bool Suits(const View& view) const { return bands_.Suits(view); }
  // Whether every band holds a view (of any turn).
  bool Whole() const { return bands_.Whole(); }
  // Binds the cache's framebuffer at the view's size, with the scissor round count bands from
  // first, to draw the sky into; those bands then show view. They are cleared to black first
  // unless covered: the sky's drawing then writes each of their pixels (a map has come),
  // and a software renderer clears part of a picture by shading it. A picture of another size
  // is made anew, and then only the bands drawn into it hold a view.
  void BeginDrawing(const View& view, int first, int count, bool covered);
  // Ends the drawing of bands: the scissor is off again.
  void EndDrawing();
  // Copies the kept picture onto the framebuffer, which has its size and no multisampling, and
  // leaves that one bound.
  void Show(unsigned framebuffer);

 private:
  void Resize(int width, int height);

  unsigned texture_ = 0;
  unsigned framebuffer_ = 0;
  int width_ = 0;
  int height_ = 0;
  SkyBands bands_;
};

}  // namespace solar
