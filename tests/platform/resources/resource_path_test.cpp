/*
 * Runs a table of path spellings through NormalizeResourcePath and compares each result with the
 * expected normal form, or with nullopt where the path must be refused. One parameterised test
 * runs per row. An accepted form is then passed in a second time, so the function must leave its
 * own output unchanged.
 */
#include "platform/resources/resource_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace solar {
namespace {

using namespace std::string_view_literals;

struct PathCase {
  const char* name;
  std::string_view input;
  std::optional<std::string> expected;  // nullopt: refused
};

// A drive prefix counts at the start of the first segment that is kept: "./C:/x" is refused, while
// "Notes/12:30" keeps its colon. A ".." segment is refused even where it would stay inside the
// root, as in "Materials/..". The NUL row needs the sv literal, because a plain char pointer would
// end the view at "Ro".
const PathCase kPathCases[] = {
    {"PlainNameStays", "SolarSystemData", "SolarSystemData"},
    {"NestedPathStays", "Materials/Rock", "Materials/Rock"},
    {"BackslashesBecomeSlashes", "Materials\\Rock", "Materials/Rock"},
    {"MixedSeparators", "a\\b/c\\d", "a/b/c/d"},
    {"LeadingDotSegmentDropped", "./Materials/Rock", "Materials/Rock"},
    {"InnerDotSegmentsDropped", "Materials/./Rock/.", "Materials/Rock"},
    {"EmptySegmentsDropped", "Materials//Rock/", "Materials/Rock"},
    {"BackslashDotSegmentsDropped", ".\\Materials\\\\.\\Rock", "Materials/Rock"},
    {"DotsInsideANameAreKept", "..hidden/v1..2/a.b", "..hidden/v1..2/a.b"},
    {"ColonLaterInANameIsKept", "Notes/12:30", "Notes/12:30"},
    {"Empty", "", std::nullopt},
    {"OnlyDotsAndSlashes", "././/", std::nullopt},
    {"ParentAtTheStart", "../Secret", std::nullopt},
    {"ParentInTheMiddle", "Materials/../../Secret", std::nullopt},
    {"ParentAtTheEnd", "Materials/..", std::nullopt},
    {"ParentThroughBackslashes", "Materials\\..\\Secret", std::nullopt},
    {"ParentAlone", "..", std::nullopt},
    {"AbsolutePath", "/etc/passwd", std::nullopt},
    {"AbsolutePathWithBackslash", "\\x", std::nullopt},
    {"NetworkPath", "\\\\server\\share", std::nullopt},
    {"DriveLetterWithBackslash", "C:\\x", std::nullopt},
    {"DriveLetterWithSlash", "c:/x", std::nullopt},
    {"DriveRelative", "C:x", std::nullopt},
    {"DriveLetterAfterADotSegment", "./C:/x", std::nullopt},
    {"DriveLetterAfterSeveralDotSegments", "././D:", std::nullopt},
    {"NulCharacter", "Materials/Ro\0ck"sv, std::nullopt},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PathCase.
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class NormalizeResourcePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormalizeResourcePathTest, NormalizesOrRefuses) {
  const PathCase& c = GetParam();
  EXPECT_EQ(NormalizeResourcePath(c.input), c.expected);
  // What comes out is already in normal form.
  if (c.expected) {
    EXPECT_EQ(NormalizeResourcePath(*c.expected), c.expected);
  }
}

// Row names become part of the test names, so they must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Paths, NormalizeResourcePathTest, ::testing::ValuesIn(kPathCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
