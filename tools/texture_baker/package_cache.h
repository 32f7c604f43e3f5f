#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace solar::baker {

// Debian packages fetched with `apt-get download` into a cache folder and unpacked member by
// member with `dpkg-deb --fsys-tarfile`, piped into `tar -x`; nothing is installed, and no shell
// is involved. Files already unpacked are reused, so the network is only needed once.
class PackageCache {
 public:
  // `root` holds debs/ and unpacked/<package>/; with `allowFetch` false a package that is not
  // in debs/ yet counts as unavailable.
  PackageCache(std::filesystem::path root, bool allowFetch);

  // Makes sure that the given member paths (as in the package, "usr/share/...") are unpacked;
  // a folder brings everything under it. False when the package cannot be had and none of the
  // members was unpacked before; members the package does not hold are simply missing
  // afterwards. A name that is not a Debian package name cannot be had.
  bool Prepare(const std::string& package, const std::vector<std::string>& members);
  // What went wrong in the last Prepare of the package, in one line (a refused name, apt-get's
  // or dpkg-deb's exit status or signal); empty when nothing did.
  std::string Problem(const std::string& package) const;
  // The unpacked file of a member, or none.
  std::optional<std::filesystem::path> Find(const std::string& package,
                                            const std::string& member) const;
  // The .deb file the package was read from, for the credits; empty when it was not needed.
  std::string DebName(const std::string& package) const;

  // The cache folder chosen from the environment: $SOLAR_CACHE, else $XDG_CACHE_HOME/solar,
  // else ~/.cache/solar.
  static std::filesystem::path DefaultRoot();

 private:
  std::optional<std::filesystem::path> FindDeb(const std::string& package) const;

  std::filesystem::path root_;
  bool allowFetch_;
  std::map<std::string, std::string> debNames_;
  std::map<std::string, std::string> problems_;
};

}  // namespace solar::baker
