#include "platform/resources/resource_path.h"

namespace solar {

std::optional<std::string> NormalizeResourcePath(std::string_view path) {
  std::string unified(path);
  for (char& c : unified) {
    if (c == '\\') c = '/';
  }
  if (unified.empty() || unified.front() == '/') return std::nullopt;

  std::string normalized;
  size_t start = 0;
  while (start <= unified.size()) {
    size_t end = unified.find('/', start);
    if (end == std::string::npos) end = unified.size();
    const std::string_view segment(unified.data() + start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return std::nullopt;
    if (segment.find('\0') != std::string_view::npos) return std::nullopt;
    if (!normalized.empty()) normalized += '/';
    normalized += segment;
  }
  if (normalized.empty()) return std::nullopt;
  // A drive letter, checked after "." segments are gone so that "./C:/x" is refused too.
  if (normalized.size() >= 2 && normalized[1] == ':') return std::nullopt;
  return normalized;
}

}  // namespace solar
