#include "platform/app/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace solar {
namespace {

FileWriteResult Write(const std::string& path, std::string_view text, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) return {false, std::strerror(errno)};
  FileWriteResult result{true, {}};
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    result = {false, std::strerror(errno)};
  }
  if (std::fclose(file) != 0 && result.ok) result = {false, std::strerror(errno)};
  return result;
}

}  // namespace

FileWriteResult FileSystem::WriteAllText(const std::string& path, std::string_view text) {
  return Write(path, text, "wb");
}

FileWriteResult FileSystem::AppendAllText(const std::string& path, std::string_view text) {
  return Write(path, text, "ab");
}

}  // namespace solar
