#pragma once

#include <string>

#include "platform/math/color.h"
#include "platform/render/gles3/gl_program.h"

namespace solar {

class Texture;

// The sky map as the plain cells show it: in linear light, already dimmed and tinted, in half
// floats, one level. A software renderer then samples it without decoding four sRGB texels at
// every pixel (a third of a band's drawing), and filters it in linear light as before, so the
// picture is the same within a small part of a level. It is made on the GPU, once for each
// picture of the map that comes; a device that cannot draw into half floats goes without it.
class SkyLinearMap {
 public:
  SkyLinearMap() = default;
  ~SkyLinearMap();
  SkyLinearMap(const SkyLinearMap&) = delete;
  SkyLinearMap& operator=(const SkyLinearMap&) = delete;

  // Whether the device can draw into half floats; false leaves it unavailable (no error).
  bool Initialize();
  bool Available() const { return available_; }
  // The linear map for the member of the map's family uploaded as mapId, times scale; made
  // anew (into whatever framebuffer is bound, which is then this one's) when the member or
  // the scale has changed. Returns 0 when unavailable, and *made says whether it drew.
  unsigned Get(unsigned mapId, const Texture& member, Color scale, bool* made);

 private:
  bool Resize(int width, int height);
  void Release();

  bool available_ = false;
  GlProgram program_;
  unsigned emptyArray_ = 0;
  unsigned texture_ = 0;
  unsigned framebuffer_ = 0;
  int width_ = 0;
  int height_ = 0;
  const Texture* member_ = nullptr;
  Color scale_;
};

}  // namespace solar
