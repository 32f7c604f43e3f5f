#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace solar {

// What the back end last set of GL's binding and fixed-function state, so that a call that
// would set a value GL holds already is left out: in a browser every GL call crosses from
// WebAssembly into the page's checks and the GPU process's command queue. A value is known
// only after it was set through here; Forget() makes everything unknown again, and must
// follow any code that sets the same state behind this cache's back (the passes that call GL
// themselves, a texture deleted while bound).
class GlState {
 public:
  static constexpr int kTextureUnits = 8;
  // Switches that the back end turns on and off.
  enum class Switch { kBlend, kDepthTest, kCullFace, kPolygonOffsetFill, kCount };

  GlState() { Forget(); }

  void Forget();
  // Only the units' textures (and which unit is active).
  void ForgetTextures();

  void UseProgram(unsigned program);
  // Binds a 2D texture to the unit (0 to kTextureUnits - 1), making the unit active only when
  // its texture changes.
  void BindTexture(int unit, unsigned texture);
  void BindVertexArray(unsigned array);
  void Set(Switch which, bool on);
  void DepthMask(bool write);
  void DepthFunc(unsigned func);
  void BlendFunc(unsigned source, unsigned destination);
  void BlendFuncSeparate(unsigned source, unsigned destination, unsigned sourceAlpha,
                         unsigned destinationAlpha);
  void CullFace(unsigned face);
  void FrontFace(unsigned mode);

  // GL calls made and left out so far, to measure what the cache saves.
  uint64_t CallsMade() const { return made_; }
  uint64_t CallsLeftOut() const { return leftOut_; }

 private:
  static constexpr unsigned kUnknown = 0xFFFFFFFFu;
  // Whether the held value differs from the wanted one (and so the call must be made); then
  // holds the wanted one.
  bool Change(unsigned& held, unsigned wanted);

  unsigned program_ = kUnknown;
  unsigned activeUnit_ = kUnknown;
  std::array<unsigned, kTextureUnits> textures_{};
  unsigned vertexArray_ = kUnknown;
  std::array<unsigned, static_cast<std::size_t>(Switch::kCount)> switches_{};
  unsigned depthMask_ = kUnknown;
  unsigned depthFunc_ = kUnknown;
  std::array<unsigned, 4> blend_{};
  unsigned cullFace_ = kUnknown;
  unsigned frontFace_ = kUnknown;
  uint64_t made_ = 0;
  uint64_t leftOut_ = 0;
};

}  // namespace solar
