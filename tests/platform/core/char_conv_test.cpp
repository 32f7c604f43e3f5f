#include "platform/core/char_conv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace solar {
namespace {

// The browser build reads and writes numbers with a fraction through strtof; it must agree with
// std::from_chars, which the native build uses, on every kind of text the program reads.
struct FloatCase {
  const char* name;
  const char* text;
};

class FromCharsByStrtodTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FromCharsByStrtodTest, AgreesWithTheStandardLibrary) {
  const std::string text = GetParam().text;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  float expected = 42.0f, actual = 42.0f;
  const std::from_chars_result want = std::from_chars(first, last, expected);
  const std::from_chars_result got = FromCharsByStrtod(first, last, actual);
  EXPECT_EQ(got.ec, want.ec);
  EXPECT_EQ(got.ptr - first, want.ptr - first);
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual));
  } else {
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(std::signbit(actual), std::signbit(expected));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FromCharsByStrtodTest,
    ::testing::Values(FloatCase{"Plain", "1.5"}, FloatCase{"Negative", "-0.25"},
                      FloatCase{"Exponent", "6.371e3"}, FloatCase{"NegativeExponent", "2.5E-4"},
                      FloatCase{"LeadingPoint", ".5"}, FloatCase{"TrailingPoint", "5."},
                      FloatCase{"NegativeZero", "-0"}, FloatCase{"StopsAtComma", "1,5"},
                      FloatCase{"StopsAtLetters", "12abc"}, FloatCase{"Plus", "+1"},
                      FloatCase{"LeadingBlank", " 1"}, FloatCase{"Empty", ""},
                      FloatCase{"Letters", "abc"}, FloatCase{"SignAlone", "-"},
                      FloatCase{"ExponentAlone", "e5"}, FloatCase{"Hexadecimal", "0x1p3"},
                      FloatCase{"NegativeHexadecimal", "-0x10"}, FloatCase{"TooLarge", "1e50"},
                      FloatCase{"Infinity", "inf"}, FloatCase{"NotANumber", "nan"}),
    [](const auto& row) { return std::string(row.param.name); });

struct FormatCase {
  const char* name;
  float value;
};

class ToCharsGeneralBySnprintfTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ToCharsGeneralBySnprintfTest, AgreesWithTheStandardLibrary) {
  char want[32], got[32];
  const auto expected =
      std::to_chars(want, want + sizeof want, GetParam().value, std::chars_format::general, 7);
  const auto actual = ToCharsGeneralBySnprintf(got, got + sizeof got, GetParam().value, 7);
  ASSERT_EQ(actual.ec, std::errc());
  EXPECT_EQ(std::string(got, actual.ptr), std::string(want, expected.ptr));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ToCharsGeneralBySnprintfTest,
    ::testing::Values(FormatCase{"Whole", 1.0f}, FormatCase{"Fraction", 6.371f},
                      FormatCase{"Negative", -23.44f}, FormatCase{"NegativeZero", -0.0f},
                      FormatCase{"LargeBecomesExponent", 10166000.0f},
                      FormatCase{"SmallBecomesExponent", 0.00005f},
                      FormatCase{"SevenDigits", 0.9972709f}, FormatCase{"Rounded", 365.25636f}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
