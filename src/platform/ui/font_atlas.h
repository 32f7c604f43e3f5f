#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace solar {

// Glyph pictures of one TrueType font, baked by pixel height on first use into a coverage
// atlas (one byte a pixel, row 0 at t = 0). Covers Latin, Latin-1, Latin Extended-A, Greek,
// Cyrillic and common punctuation; other characters draw as '?'.
class FontAtlas {
 public:
  struct Glyph {
    // Box relative to the pen on the baseline, pixels, y growing downwards.
    float x0, y0, x1, y1;
    float advance;
    // Texture coordinates of the box's top-left and bottom-right corners.
    float u0, v0, u1, v1;
  };
  struct Face {
    int pixelHeight = 0;
    float ascent = 0.0f;  // pixels above the baseline
    float lineHeight = 0.0f;
    int atlasWidth = 0;
    int atlasHeight = 0;
    std::vector<uint8_t> coverage;
    std::unordered_map<uint32_t, Glyph> glyphs;

    // The glyph for a character, '?' for one the font or the atlas lacks; null if neither.
    const Glyph* Find(uint32_t codepoint) const;
  };

  // Keeps a copy of the font file; false when it is not a font stb_truetype reads.
  bool Load(const std::vector<uint8_t>& fontFile);
  bool Loaded() const { return !font_.empty(); }
  // The face at a pixel height (clamped to 4..256), baked on first use; null without a font.
  const Face* FaceFor(int pixelHeight);

 private:
  std::unique_ptr<Face> Bake(int pixelHeight) const;

  std::vector<uint8_t> font_;
  std::map<int, std::unique_ptr<Face>> faces_;
};

}  // namespace solar
