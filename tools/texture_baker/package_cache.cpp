#include "package_cache.h"

#include <cstdlib>
#include <system_error>

namespace solar::baker {
namespace fs = std::filesystem;
namespace {

// Single quotes keep every path and name literal for the shell.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

int Run(const std::string& command) {
  return std::system(command.c_str());
}

}  // namespace

PackageCache::PackageCache(fs::path root, bool allowFetch)
    : root_(std::move(root)), allowFetch_(allowFetch) {}

fs::path PackageCache::DefaultRoot() {
  if (const char* own = std::getenv("SOLAR_CACHE"); own != nullptr && *own != '\0') return own;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg != '\0') {
    return fs::path(xdg) / "solar";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".cache" / "solar";
  }
  return fs::temp_directory_path() / "solar-cache";
}

std::optional<fs::path> PackageCache::FindDeb(const std::string& package) const {
  std::error_code ec;
  const fs::path debs = root_ / "debs";
  std::optional<fs::path> found;
  for (const auto& entry : fs::directory_iterator(debs, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(package + "_", 0) == 0 && entry.path().extension() == ".deb") {
      // Of several versions take the last by name, the same on every run.
      if (!found || name > found->filename().string()) found = entry.path();
    }
  }
  return found;
}

bool PackageCache::Prepare(const std::string& package, const std::vector<std::string>& members) {
  const fs::path unpacked = root_ / "unpacked" / package;
  if (const auto known = FindDeb(package)) debNames_[package] = known->filename().string();
  std::vector<std::string> missing;
  std::error_code ec;
  for (const auto& m : members) {
    if (!fs::exists(unpacked / m, ec)) missing.push_back(m);
  }
  if (missing.empty()) return true;
  auto deb = FindDeb(package);
  if (!deb && allowFetch_) {
    fs::create_directories(root_ / "debs", ec);
    Run("cd " + Quote((root_ / "debs").string()) + " && apt-get download -q " + Quote(package) +
        " >/dev/null 2>&1");
    deb = FindDeb(package);
  }
  if (!deb) {
    // Without the package, what was unpacked before is still good.
    return missing.size() < members.size();
  }
  debNames_[package] = deb->filename().string();
  fs::create_directories(unpacked, ec);
  std::string command = "dpkg-deb --fsys-tarfile " + Quote(deb->string()) + " | tar -x -C " +
                        Quote(unpacked.string());
  for (const auto& m : missing) command += " " + Quote("./" + m);
  // tar complains about members the package lacks; those stay missing and fall back.
  Run(command + " 2>/dev/null");
  return true;
}

std::optional<fs::path> PackageCache::Find(const std::string& package,
                                           const std::string& member) const {
  const fs::path path = root_ / "unpacked" / package / member;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return path;
  return std::nullopt;
}

std::string PackageCache::DebName(const std::string& package) const {
  const auto it = debNames_.find(package);
  if (it == debNames_.end()) return package;
  // apt writes the epoch's colon as "%3a" in file names; people read the version with it.
  std::string name = it->second;
  for (auto at = name.find("%3a"); at != std::string::npos; at = name.find("%3a")) {
    name.replace(at, 3, ":");
  }
  return name;
}

}  // namespace solar::baker
