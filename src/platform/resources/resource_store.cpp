#include "platform/resources/resource_store.h"

#include <fstream>
#include <sstream>

#include "platform/core/diagnostics.h"
#include "platform/resources/resource_path.h"

namespace solar {
namespace {

std::unique_ptr<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return nullptr;
  return std::make_unique<std::string>(std::move(contents).str());
}

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path root) : root_(std::move(root)) {}

void ResourceStore::OverrideText(std::string_view resourcePath, std::filesystem::path filePath) {
  if (auto normalized = NormalizeResourcePath(resourcePath)) {
    texts_.erase(*normalized);
    textOverrides_[*normalized] = std::move(filePath);
  }
}

std::filesystem::path ResourceStore::FileFor(const std::string& normalizedPath) const {
  if (auto it = textOverrides_.find(normalizedPath); it != textOverrides_.end()) return it->second;
  return root_ / (normalizedPath + ".txt");
}

const std::string* ResourceStore::Text(std::string_view path) {
  auto normalized = NormalizeResourcePath(path);
  if (!normalized) {
    Report("resource.refused", "refused resource path \"" + std::string(path) + "\"");
    return nullptr;
  }
  if (auto it = texts_.find(*normalized); it != texts_.end()) return it->second.get();
  // A miss is not remembered: the file may be there when it is asked for again.
  const std::filesystem::path file = FileFor(*normalized);
  auto text = ReadWholeFile(file);
  if (!text) {
    Report("resource.missing",
           "text resource \"" + *normalized + "\" not found at " + file.string());
    return nullptr;
  }
  return texts_.emplace(*normalized, std::move(text)).first->second.get();
}

void ResourceStore::Report(const std::string& id, const std::string& message) const {
  if (diagnostics_ != nullptr) diagnostics_->Report(id, message);
}

}  // namespace solar
