/*
 * Checks the cache of unpacked Debian packages against folders made for the purpose. Prepare is
 * asked for members of a package and Find then gives the path of a single file. The cases go from
 * an empty folder, through files left by an earlier run, to a .deb built on the spot, all with the
 * cache offline.
 */
#include "package_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/temp_dir.h"

namespace solar::baker {
namespace {

namespace fs = std::filesystem;

TEST(PackageCache, OfflineWithoutTheDebIsUnavailable) {
  testing::TempDir dir;
  PackageCache cache(dir.Path(), false);
  EXPECT_FALSE(cache.Prepare("no-such-package", {"usr/share/a.txt"}));
  EXPECT_FALSE(cache.Find("no-such-package", "usr/share/a.txt").has_value());
}

TEST(PackageCache, KeepsUsingWhatWasUnpackedBefore) {
  testing::TempDir dir;
  fs::create_directories(dir.Path() / "unpacked/pkg/usr/share");
  std::ofstream(dir.Path() / "unpacked/pkg/usr/share/a.txt") << "kept";
  PackageCache cache(dir.Path(), false);
  // Prepare succeeds although one of the two members is absent, so its result does not promise
  // that every member is there; Find has to be checked for each file.
  EXPECT_TRUE(cache.Prepare("pkg", {"usr/share/a.txt", "usr/share/missing.txt"}));
  EXPECT_TRUE(cache.Find("pkg", "usr/share/a.txt").has_value());
  EXPECT_FALSE(cache.Find("pkg", "usr/share/missing.txt").has_value());
}

// A real package built on the spot: only the members asked for are unpacked.
TEST(PackageCache, UnpacksOnlyTheAskedMembersOfADeb) {
  testing::TempDir dir;
  const fs::path tree = dir.Path() / "tree";
  // dpkg-deb takes the package's metadata from DEBIAN/control and refuses to build without it.
  fs::create_directories(tree / "DEBIAN");
  fs::create_directories(tree / "usr/share/demo/maps");
  std::ofstream(tree / "DEBIAN/control")
      << "Package: demo-data\nVersion: 1.0\nArchitecture: all\nMaintainer: t <t@t>\n"
         "Description: test\n";
  std::ofstream(tree / "usr/share/demo/maps/one.txt") << "one";
  std::ofstream(tree / "usr/share/demo/maps/two.txt") << "two";
  std::ofstream(tree / "usr/share/demo/other.txt") << "other";
  fs::create_directories(dir.Path() / "cache/debs");
  // The quotes keep a temporary path with spaces in one piece for the shell, and the redirection
  // keeps the tool's output out of the test log.
  const std::string build = "dpkg-deb --build --root-owner-group '" + tree.string() + "' '" +
                            (dir.Path() / "cache/debs/demo-data_1.0_all.deb").string() +
                            "' >/dev/null 2>&1";
  if (std::system(build.c_str()) != 0) GTEST_SKIP() << "dpkg-deb cannot build a package here";
  PackageCache cache(dir.Path() / "cache", false);
  // A folder may be asked for as well as a file: both files below maps must appear, while
  // other.txt, one level up, must not.
  ASSERT_TRUE(cache.Prepare("demo-data", {"usr/share/demo/maps"}));
  const auto one = cache.Find("demo-data", "usr/share/demo/maps/one.txt");
  ASSERT_TRUE(one.has_value());
  std::ifstream in(*one);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "one");
  EXPECT_TRUE(cache.Find("demo-data", "usr/share/demo/maps/two.txt").has_value());
  EXPECT_FALSE(cache.Find("demo-data", "usr/share/demo/other.txt").has_value());
  EXPECT_EQ(cache.DebName("demo-data"), "demo-data_1.0_all.deb");
}

}  // namespace
}  // namespace solar::baker
