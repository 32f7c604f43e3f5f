#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "image.h"

namespace solar::baker {

// The planet showcase's pictures, drawn from the maps the baker has just written: a lit globe per
// planet on a transparent background ("Portrait-Saturn", with its rings), and the round pad and
// knob of the on-screen joystick, and a faint outline for no planet ("PortraitEmpty"). Same maps,
// same bytes.
class ShowcasePictures {
 public:
  static constexpr int kPortraitSize = 512;

  // How a globe is seen: its axial tilt in the picture's plane and the ring's extent, both as
  // the real body has them.
  struct Globe {
    const char* name;
    double tiltDegrees;
    // Outer radius of the ring in planet radii; 0 for none.
    double ringOuter;
    // The longitude (degrees east) that faces the viewer.
    double facingLongitude;
  };

  // RGBA, straight alpha: the planet lit from the upper left, its pole tilted towards the viewer
  // a little so that a ring shows as an open ellipse. `ring` is a ring strip (u from a quarter
  // of the outer radius to the outer edge); ignored when the globe has no ring.
  static Image PaintGlobe(const Globe& globe, const Image& map, const Image* ring, int size);
  // RGBA: a white disc filling the square with a soft edge (`rim` > 0 draws only a ring that
  // wide, as a fraction of the radius, over a faint fill).
  static Image PaintDisc(int size, float rim, float fillAlpha);

  // Writes the portraits and the joystick pictures into resources/Texture, and their credits; a
  // planet without a baked map is left out and said so. False when a file cannot be written.
  static bool Bake(const std::filesystem::path& resources,
                   const std::function<void(const std::string&)>& log);
};

}  // namespace solar::baker
