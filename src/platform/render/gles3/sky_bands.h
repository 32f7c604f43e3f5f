#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vec3.h"
#include "platform/render/gles3/sky_pass.h"

namespace solar {

// Which parts of a kept picture of the sky to draw again as the view turns. The picture is cut
// into horizontal bands, each remembering the view it was drawn at. A band that lags behind the
// view by more than kStalePixels is drawn again, the one that lags most, one a frame: a camera
// that turns slowly (one following a body) spreads the sky's cost over its frames rather than
// paying all of it in one. A band that lags by more than kMostPixels is drawn at once, and a
// view the picture cannot stand for at all (another size or star) draws all of it; another
// picture of the sky map replaces the old one a band a frame.
class SkyBands {
 public:
  static constexpr int kBands = 4;
  static constexpr uint32_t kAll = (1u << kBands) - 1;
  // A turn of the view, or a move of a glow, smaller than this part of a pixel keeps a band:
  // nobody sees the stars, soft points a few pixels wide, lag by half a pixel until the next
  // drawing. A camera that follows a body turns by about a thirtieth of a pixel a frame, so
  // a band is drawn in one frame of about fifteen.
  static constexpr float kStalePixels = 0.5f;
  // No band lags by more than this: where two bands drawn at different views meet, a star on
  // the seam shows its halves at most this far apart.
  static constexpr float kMostPixels = 1.0f;
  // A change of a glow's apparent radius smaller than this part of it keeps a band too.
  static constexpr float kStaleGlowRadius = 1e-3f;

  // Everything the sky's picture depends on.
  struct View {
    Vec3 forward;
    Vec3 up;
    float fieldOfView = 0.0f;  // degrees, vertical
    int width = 0;             // pixels
    int height = 0;
    float pointScale = 1.0f;  // of the stars
    Color tint;
    unsigned map = 0;                 // the GL texture of the sky map
    const void* mapMember = nullptr;  // the member of its family uploaded in it
    std::vector<SkyPass::Glow> glows;
  };

  // The bands to draw for view now, bit i for band i (band 0 at the bottom); 0 when the
  // picture stands for view as it is.
  uint32_t ToDraw(const View& view) const;
  // Whether the picture stands for view with at most some bands drawn again: no band lags
  // by more than kMostPixels.
  bool Suits(const View& view) const;
  // The bands (bits as ToDraw's) now show view.
  void Drawn(const View& view, uint32_t bands);
  // Whether every band holds a view (of any turn).
  bool Whole() const { return held_ == kAll; }
  // Forgets every band (the picture's storage is new).
  void Clear() { held_ = 0; }
  // The first row of a band on a picture of the height; band kBands gives the height.
  static int FirstRow(int band, int height);
  // How far view lags behind a band drawn at drawn, in units of the stale limit (1: the band
  // is due; a band of another map picture is due); infinity when the band cannot stand for
  // view at all.
  static float Lag(const View& drawn, const View& view);

 private:
  std::array<View, kBands> views_;
  uint32_t held_ = 0;
};

}  // namespace solar
