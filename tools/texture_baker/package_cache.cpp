#include "package_cache.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "child_process.h"

namespace solar::baker {
namespace fs = std::filesystem;
namespace {

// Debian's rule for a package's name: at least two characters of lower-case letters, digits,
// '+', '-' and '.', starting with a letter or digit. Anything else is no package, and is never
// handed to apt.
bool IsPackageName(const std::string& name) {
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  if (name.size() < 2 || !std::isalnum(static_cast<unsigned char>(name.front()))) return false;
  return std::all_of(name.begin(), name.end(), allowed);
}

// A path the programs cannot read as one of their options, however the cache's folder is named.
std::string PathArgument(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (!ec) return absolute.string();
  return path.is_absolute() ? path.string() : (fs::path(".") / path).string();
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
  problems_[package].clear();
  if (!IsPackageName(package)) {
    // Built in steps: GCC 12 warns wrongly (-Wrestrict) about a literal joined to a string.
    std::string& problem = problems_[package];
    problem = "not a package name: ";
    problem += package;
    return false;
  }
  const fs::path unpacked = root_ / "unpacked" / package;
  if (const auto known = FindDeb(package)) debNames_[package] = known->filename().string();
  std::vector<std::string> missing;
  std::error_code ec;
  for (const auto& m : members) {
    if (!fs::exists(unpacked / m, ec)) missing.push_back(m);
  }
  if (missing.empty()) return true;
  // Without the package, what was unpacked before is still good.
  const bool someUnpacked = missing.size() < members.size();
  auto deb = FindDeb(package);
  if (!deb && allowFetch_) {
    fs::create_directories(root_ / "debs", ec);
    const ChildProcess::Outcome fetch =
        ChildProcess::Run({"apt-get", "download", "-q", package}, root_ / "debs");
    deb = FindDeb(package);
    if (!deb) problems_[package] = fetch.Ok() ? "apt-get wrote no .deb" : fetch.problem;
  }
  if (!deb) return someUnpacked;
  debNames_[package] = deb->filename().string();
  fs::create_directories(unpacked, ec);
  std::vector<std::string> extract = {"tar", "-x", "-C", PathArgument(unpacked)};
  for (const auto& m : missing) extract.push_back("./" + m);
  const ChildProcess::PipeOutcome unpack =
      ChildProcess::Pipe({"dpkg-deb", "--fsys-tarfile", PathArgument(*deb)}, extract);
  // tar fails on members the package lacks; those stay missing and fall back. A package that
  // dpkg-deb cannot read gives nothing at all.
  problems_[package] = unpack.Problem();
  return unpack.writer.Ok() || someUnpacked;
}

std::optional<fs::path> PackageCache::Find(const std::string& package,
                                           const std::string& member) const {
  const fs::path path = root_ / "unpacked" / package / member;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return path;
  return std::nullopt;
}

std::string PackageCache::Problem(const std::string& package) const {
  const auto it = problems_.find(package);
  return it == problems_.end() ? std::string() : it->second;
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
