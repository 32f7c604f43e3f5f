#include "package_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "child_process.h"
#include "support/temp_dir.h"

namespace solar::baker {
namespace {

namespace fs = std::filesystem;

// Builds demo-data_1.0_all.deb at `deb`: usr/share/demo/maps/{one,two}.txt and
// usr/share/demo/other.txt. False when dpkg-deb cannot build packages here.
bool BuildDemoDeb(const fs::path& scratch, const fs::path& deb) {
  const fs::path tree = scratch / "tree";
  fs::create_directories(tree / "DEBIAN");
  fs::create_directories(tree / "usr/share/demo/maps");
  std::ofstream(tree / "DEBIAN/control")
      << "Package: demo-data\nVersion: 1.0\nArchitecture: all\nMaintainer: t <t@t>\n"
         "Description: test\n";
  std::ofstream(tree / "usr/share/demo/maps/one.txt") << "one";
  std::ofstream(tree / "usr/share/demo/maps/two.txt") << "two";
  std::ofstream(tree / "usr/share/demo/other.txt") << "other";
  fs::create_directories(deb.parent_path());
  return ChildProcess::Run(
             {"dpkg-deb", "--build", "--root-owner-group", tree.string(), deb.string()})
      .Ok();
}

// Puts a folder in front of PATH for the rest of a scope.
class ScopedPathFront {
 public:
  explicit ScopedPathFront(const fs::path& folder) {
    const char* path = std::getenv("PATH");
    previous_ = path != nullptr ? path : "";
    setenv("PATH", (folder.string() + ":" + previous_).c_str(), 1);
  }
  ~ScopedPathFront() { setenv("PATH", previous_.c_str(), 1); }

 private:
  std::string previous_;
};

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
  if (!BuildDemoDeb(dir.Path(), dir.Path() / "cache/debs/demo-data_1.0_all.deb")) {
    GTEST_SKIP() << "dpkg-deb cannot build a package here";
  }
  PackageCache cache(dir.Path() / "cache", false);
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

// A cache folder whose name a shell would run, or a program would take for one of its
// options, is only ever a folder.
TEST(PackageCache, UnpacksIntoAFolderOfAnyName) {
  testing::TempDir dir;
  testing::ScopedWorkingDirectory inside(dir.Path());
  const fs::path root = "-x $(touch owned) ';touch owned2;'";
  if (!BuildDemoDeb(dir.Path(), root / "debs/demo-data_1.0_all.deb")) {
    GTEST_SKIP() << "dpkg-deb cannot build a package here";
  }
  PackageCache cache(root, false);
  ASSERT_TRUE(cache.Prepare("demo-data", {"usr/share/demo/other.txt"}));
  EXPECT_TRUE(cache.Find("demo-data", "usr/share/demo/other.txt").has_value());
  EXPECT_FALSE(fs::exists(dir.Path() / "owned"));
  EXPECT_FALSE(fs::exists(dir.Path() / "owned2"));
}

// A name with a shell's command separators, substitutions or an option's dash is no package:
// nothing runs, and the fetch is reported as failed.
TEST(PackageCache, RefusesNamesThatAreNoPackage) {
  testing::TempDir dir;
  const fs::path owned = dir.Path() / "owned";
  for (const std::string& name : std::vector<std::string>{
           "x; touch " + owned.string(), "x$(touch " + owned.string() + ")", "`touch owned`",
           std::string("--version"), std::string("Demo"), std::string("a"), std::string("../x")}) {
    PackageCache cache(dir.Path() / "cache", true);
    EXPECT_FALSE(cache.Prepare(name, {"usr/share/a.txt"})) << name;
    EXPECT_EQ(cache.Problem(name), "not a package name: " + name);
  }
  EXPECT_FALSE(fs::exists(owned));
  EXPECT_FALSE(fs::exists(dir.Path() / "cache" / "debs"));
}

struct FetchCase {
  const char* name;
  // The body of the stand-in apt-get; $DEB is a built package to hand out.
  std::string script;
  bool ready;
  std::string problem;
};

class PackageCacheFetch : public ::testing::TestWithParam<FetchCase> {};

// The fetch runs `apt-get download -q NAME` in the cache's debs/ folder and tells how it ended.
TEST_P(PackageCacheFetch, RunsAptGetAndReportsItsEnd) {
  testing::TempDir dir;
  const fs::path deb = dir.Path() / "built/demo-data_1.0_all.deb";
  if (!BuildDemoDeb(dir.Path(), deb)) GTEST_SKIP() << "dpkg-deb cannot build a package here";
  const fs::path bin = dir.Path() / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "apt-get") << "#!/bin/sh\nDEB='" << deb.string() << "'\n"
                                 << "printf '%s|' \"$PWD\" \"$@\" > '"
                                 << (dir.Path() / "args").string() << "'\n"
                                 << GetParam().script << "\n";
  fs::permissions(bin / "apt-get", fs::perms::owner_all);
  ScopedPathFront front(bin);
  PackageCache cache(dir.Path() / "cache", true);
  EXPECT_EQ(cache.Prepare("demo-data", {"usr/share/demo/other.txt"}), GetParam().ready);
  EXPECT_EQ(cache.Problem("demo-data"), GetParam().problem);
  EXPECT_EQ(cache.Find("demo-data", "usr/share/demo/other.txt").has_value(), GetParam().ready);
  EXPECT_EQ(testing::ReadFile(dir.Path() / "args"),
            fs::canonical(dir.Path() / "cache/debs").string() + "|download|-q|demo-data|");
}

INSTANTIATE_TEST_SUITE_P(
    AptGet, PackageCacheFetch,
    ::testing::Values(FetchCase{"Fetched", "cp \"$DEB\" .", true, ""},
                      FetchCase{"ExitStatus", "exit 100", false, "apt-get exited with status 100"},
                      FetchCase{"Signal", "kill -9 $$", false, "apt-get was stopped by signal 9"},
                      FetchCase{"NoDeb", "exit 0", false, "apt-get wrote no .deb"},
                      FetchCase{"BrokenDeb", "echo broken > demo-data_1.0_all.deb", false,
                                "dpkg-deb exited with status 2; tar exited with status 2"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar::baker
