#include "platform/ui/font_atlas.h"

#include <algorithm>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace solar {
namespace {

struct CodeRange {
  int first;
  int count;
};

constexpr CodeRange kRanges[] = {
    {0x20, 0x5F},    // ASCII
    {0xA0, 0x60},    // Latin-1
    {0x100, 0x80},   // Latin Extended-A
    {0x391, 0x39},   // Greek
    {0x400, 0x60},   // Cyrillic
    {0x2010, 0x17},  // dashes, quotes, bullet, ellipsis
    {0x2032, 0x2},   // primes
    {0x2212, 0x1},   // minus
};

}  // namespace

const FontAtlas::Glyph* FontAtlas::Face::Find(uint32_t codepoint) const {
  if (auto found = glyphs.find(codepoint); found != glyphs.end()) return &found->second;
  if (auto fallback = glyphs.find('?'); fallback != glyphs.end()) return &fallback->second;
  return nullptr;
}

bool FontAtlas::Load(const std::vector<uint8_t>& fontFile) {
  stbtt_fontinfo info;
  if (fontFile.empty() || stbtt_InitFont(&info, fontFile.data(),
                                         stbtt_GetFontOffsetForIndex(fontFile.data(), 0)) == 0) {
    return false;
  }
  font_ = fontFile;
  faces_.clear();
  return true;
}

const FontAtlas::Face* FontAtlas::FaceFor(int pixelHeight) {
  if (font_.empty()) return nullptr;
  pixelHeight = std::clamp(pixelHeight, 4, 256);
  auto& face = faces_[pixelHeight];
  if (!face) face = Bake(pixelHeight);
  return face.get();
}

std::unique_ptr<FontAtlas::Face> FontAtlas::Bake(int pixelHeight) const {
  stbtt_fontinfo info;
  stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0));
  auto face = std::make_unique<Face>();
  face->pixelHeight = pixelHeight;
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  face->ascent = static_cast<float>(ascent) * scale;
  face->lineHeight = static_cast<float>(ascent - descent + lineGap) * scale;

  int glyphCount = 0;
  for (const CodeRange& range : kRanges) glyphCount += range.count;
  std::vector<stbtt_packedchar> packed(static_cast<size_t>(glyphCount));
  // Grow the atlas until every glyph fits.
  for (int size = 256;; size *= 2) {
    face->atlasWidth = face->atlasHeight = size;
    face->coverage.assign(static_cast<size_t>(size) * size, 0);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, face->coverage.data(), size, size, 0, 1, nullptr)) break;
    std::vector<stbtt_pack_range> ranges;
    int offset = 0;
    for (const CodeRange& range : kRanges) {
      stbtt_pack_range r{};
      r.font_size = static_cast<float>(pixelHeight);
      r.first_unicode_codepoint_in_range = range.first;
      r.num_chars = range.count;
      r.chardata_for_range = packed.data() + offset;
      ranges.push_back(r);
      offset += range.count;
    }
    const int ok = stbtt_PackFontRanges(&context, font_.data(), 0, ranges.data(),
                                        static_cast<int>(ranges.size()));
    stbtt_PackEnd(&context);
    if (ok != 0 || size >= 4096) break;
  }

  const float width = static_cast<float>(face->atlasWidth);
  const float height = static_cast<float>(face->atlasHeight);
  int index = 0;
  for (const CodeRange& range : kRanges) {
    for (int i = 0; i < range.count; ++i, ++index) {
      const auto codepoint = static_cast<uint32_t>(range.first + i);
      if (stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint)) == 0 && codepoint != ' ') {
        continue;
      }
      const stbtt_packedchar& p = packed[static_cast<size_t>(index)];
      face->glyphs[codepoint] = {p.xoff,        p.yoff,       p.xoff2,
                                 p.yoff2,       p.xadvance,   p.x0 / width,
                                 p.y0 / height, p.x1 / width, p.y1 / height};
    }
  }
  return face;
}

}  // namespace solar
