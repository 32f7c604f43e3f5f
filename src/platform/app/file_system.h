#pragma once

#include <string>
#include <string_view>

namespace solar {

// The outcome of writing a file: ok, or the reason it failed in words a person can act on.
struct FileWriteResult {
  bool ok = false;
  std::string error;
};

// Whole-file text output, UTF-8 without a byte-order mark. The file is closed in every case.
class FileSystem {
 public:
  // Replaces the file's content, creating the file when missing.
  static FileWriteResult WriteAllText(const std::string& path, std::string_view text);
  // Adds to the end of the file, creating it when missing.
  static FileWriteResult AppendAllText(const std::string& path, std::string_view text);
};

}  // namespace solar
