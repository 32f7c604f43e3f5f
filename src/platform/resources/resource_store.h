#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace solar {

class Diagnostics;

// The program's assets: a folder with one subfolder per kind, plus text resources by path
// ("SolarSystemData" is the file SolarSystemData.txt). Each resource is read once and kept for
// the program's life. A path that leaves the store is refused.
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // Serves the file at filePath (anywhere on disk) as the text resource resourcePath.
  void OverrideText(std::string_view resourcePath, std::filesystem::path filePath);

  // The text resource at the path, or null when there is none or the path is refused.
  const std::string* Text(std::string_view path);

  // Where missing and refused resources are reported; optional.
  void SetDiagnostics(Diagnostics* diagnostics) { diagnostics_ = diagnostics; }

 private:
  std::filesystem::path FileFor(const std::string& normalizedPath) const;
  void Report(const std::string& id, const std::string& message) const;

  std::filesystem::path root_;
  std::map<std::string, std::filesystem::path, std::less<>> textOverrides_;
  std::map<std::string, std::unique_ptr<std::string>, std::less<>> texts_;
  Diagnostics* diagnostics_ = nullptr;
};

}  // namespace solar
