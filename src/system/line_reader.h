#pragma once

#include <string_view>

namespace solar {

// Reads a text line by line without copying. Lines end with CR LF, LF or CR; the line end is
// not part of the line. A UTF-8 byte-order mark at the very start is skipped. Line numbers
// start at 1.
class LineReader {
 public:
  explicit LineReader(std::string_view text);

  // The next line, or false at the end of the text.
  bool Next(std::string_view& line);
  int LineNumber() const { return lineNumber_; }

 private:
  std::string_view rest_;
  bool atEnd_ = false;
  int lineNumber_ = 0;
};

}  // namespace solar
