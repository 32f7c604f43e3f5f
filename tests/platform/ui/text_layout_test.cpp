#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace solar {
namespace {

// A face whose every glyph is 10 pixels wide with a box of 8 x 12 above the baseline; lines
// are 20 pixels apart.
FontAtlas::Face FixedFace() {
  FontAtlas::Face face;
  face.pixelHeight = 16;
  face.ascent = 14.0f;
  face.lineHeight = 20.0f;
  for (uint32_t c : {uint32_t{' '}, uint32_t{'?'}}) face.glyphs[c] = {0, 0, 0, 0, 10, 0, 0, 0, 0};
  for (uint32_t c = '!'; c < 0x250; ++c) {
    if (c == '?') continue;
    face.glyphs[c] = {1, -12, 9, 0, 10, 0.0f, 0.0f, 0.1f, 0.1f};
  }
  return face;
}

std::string Utf8(const std::vector<uint32_t>& line) {
  std::string out;
  for (uint32_t c : line) out += c < 0x80 ? static_cast<char>(c) : '#';
  return out;
}

struct BreakCase {
  std::string name;
  std::string text;
  float width;
  std::vector<std::string> lines;
};

class TextBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextBreakTest, BreaksWhereAPersonWould) {
  const FontAtlas::Face face = FixedFace();
  std::vector<std::string> lines;
  for (const auto& line : TextLayout::BreakLines(face, GetParam().text, GetParam().width)) {
    lines.push_back(Utf8(line));
  }
  EXPECT_EQ(lines, GetParam().lines);
}

const BreakCase kBreakCases[] = {
    {"FitsOnOneLine", "one two", 100, {"one two"}},
    {"BreaksBeforeTheWordThatCrossesTheEdge", "one two three", 75, {"one two", "three"}},
    {"DropsTheSpacesAtTheBreak", "one    two", 45, {"one", "two"}},
    {"NewlinesAlwaysBreak", "a\nb\r\nc", 1000, {"a", "b", "c"}},
    {"EmptyLinesStay", "a\n\nb", 1000, {"a", "", "b"}},
    {"AWordWiderThanTheLineBreaksInside", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
    {"ALongWordAfterAShortOneStartsItsOwnLine", "ab abcdefgh", 40, {"ab", "abcd", "efgh"}},
    {"EmptyText", "", 100, {""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextBreakTest, ::testing::ValuesIn(kBreakCases),
                         [](const auto& row) { return row.param.name; });

struct DecodeCase {
  std::string name;
  std::string bytes;
  std::vector<uint32_t> codepoints;
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, ReadsCodePoints) {
  EXPECT_EQ(TextLayout::DecodeUtf8(GetParam().bytes), GetParam().codepoints);
}

const DecodeCase kDecodeCases[] = {
    {"Ascii", "Ab1", {'A', 'b', '1'}},
    {"TwoBytes", "\xC3\x84", {0xC4}},
    {"ThreeBytes", "\xE2\x80\x94", {0x2014}},
    {"FourBytes", "\xF0\x9F\x8C\x8D", {0x1F30D}},
    {"StrayContinuationByte",
     "a\x80"
     "b",
     {'a', 0xFFFD, 'b'}},
    {"CutShortAtTheEnd", "a\xE2\x80", {'a', 0xFFFD, 0xFFFD}},
    {"BadContinuationResumesAtTheNextByte",
     "\xC3"
     "A",
     {0xFFFD, 'A'}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Utf8DecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& row) { return row.param.name; });

struct PlaceCase {
  std::string name;
  UiText::Alignment alignment;
  UiText::VerticalAlignment vertical;
  float firstLeft;  // pen position of the first glyph
  float baseline;   // of the first line
};

class TextPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TextPlaceTest, PlacesTheBlockInTheRectangle) {
  const FontAtlas::Face face = FixedFace();
  // Two lines, 30 and 50 pixels wide, in a 100 x 100 rectangle at (200, 300).
  const auto quads = TextLayout::Lay(face, "abc\nabcde", {200, 300, 100, 100}, GetParam().alignment,
                                     GetParam().vertical);
  ASSERT_EQ(quads.size(), 8u);
  EXPECT_FLOAT_EQ(quads[0].x0 - 1.0f, GetParam().firstLeft);
  EXPECT_FLOAT_EQ(quads[0].y0, GetParam().baseline);
  EXPECT_FLOAT_EQ(quads[0].y1, GetParam().baseline + 12.0f);
  // The second line is one line lower.
  EXPECT_FLOAT_EQ(quads[3].y0, GetParam().baseline - 20.0f);
}

const PlaceCase kPlaceCases[] = {
    {"LeftTop", UiText::Alignment::Left, UiText::VerticalAlignment::Top, 200, 400 - 14},
    {"CentreMiddle", UiText::Alignment::Center, UiText::VerticalAlignment::Middle, 235,
     400 - 30 - 14},
    {"RightBottom", UiText::Alignment::Right, UiText::VerticalAlignment::Bottom, 270,
     300 + 40 - 14},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextPlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& row) { return row.param.name; });

TEST(TextLayoutTest, CharactersTheFontLacksDrawAsQuestionMarks) {
  FontAtlas::Face face = FixedFace();
  face.glyphs['?'] = {0, -12, 8, 0, 10, 0.5f, 0.5f, 0.6f, 0.6f};
  const auto quads = TextLayout::Lay(face, "\xE4\xB8\xAD", {0, 0, 100, 40}, UiText::Alignment::Left,
                                     UiText::VerticalAlignment::Top);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].u0, 0.5f);
}

}  // namespace
}  // namespace solar
