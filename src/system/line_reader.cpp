#include "system/line_reader.h"

namespace solar {

LineReader::LineReader(std::string_view text) : rest_(text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (rest_.starts_with(kByteOrderMark)) rest_.remove_prefix(kByteOrderMark.size());
  atEnd_ = rest_.empty();
}

bool LineReader::Next(std::string_view& line) {
  if (atEnd_) return false;
  const size_t end = rest_.find_first_of("\r\n");
  ++lineNumber_;
  if (end == std::string_view::npos) {
    line = rest_;
    rest_ = {};
    atEnd_ = true;
    return true;
  }
  line = rest_.substr(0, end);
  size_t next = end + 1;
  if (rest_[end] == '\r' && next < rest_.size() && rest_[next] == '\n') ++next;
  rest_.remove_prefix(next);
  // A final line end does not start another, empty line.
  atEnd_ = rest_.empty();
  return true;
}

}  // namespace solar
