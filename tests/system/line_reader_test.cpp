/*
 * Pins down how LineReader cuts a text into lines. LF, CR and CR LF each end one line, blanks and
 * empty lines are kept, and a byte-order mark is dropped at the very start only.
 */
#include "system/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace solar {
namespace {

// Copies each view into a string, so the result does not depend on the reader.
std::vector<std::string> ReadAll(std::string_view text) {
  LineReader reader(text);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(LineReader, SplitsAtEveryKindOfLineEnd) {
  // The literals with a mark before b are split, because b would otherwise be read as another hex
  // digit of the escape.
  const LineCase cases[] = {
      {"lf", "a\nb\n", {"a", "b"}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"cr", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"no final line end", "a\nb", {"a", "b"}},
      {"empty lines kept", "a\n\n\nb", {"a", "", "", "b"}},
      {"cr cr is two ends", "a\r\rb", {"a", "", "b"}},
      {"empty text", "", {}},
      {"byte-order mark skipped", "\xEF\xBB\xBFName=Sun\n", {"Name=Sun"}},
      {"mark only at the start",
       "a\n\xEF\xBB\xBF"
       "b",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
      {"blanks kept", "  a  \n", {"  a  "}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(c.text), c.lines);
  }
}

TEST(LineReader, CountsLinesFromOne) {
  LineReader reader("x\r\ny\n\nz");
  std::string_view line;
  std::vector<int> numbers;
  while (reader.Next(line)) numbers.push_back(reader.LineNumber());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace solar
