#include "platform/resources/resource_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/diagnostics.h"
#include "support/temp_dir.h"

namespace solar {
namespace {

class ResourceStoreTest : public ::testing::Test {
 protected:
  ResourceStoreTest() { store_.SetDiagnostics(&diagnostics_); }

  // Writes a file under the store's folder; nested names get their folders made.
  void WriteResource(const std::string& relative, const std::string& contents) {
    std::filesystem::create_directories((Root() / relative).parent_path());
    dir_.Write("store/" + relative, contents);
  }
  std::filesystem::path Root() const { return dir_.Path() / "store"; }

  size_t CountOf(const std::string& id) const {
    size_t count = 0;
    for (const Diagnostic& d : diagnostics_.All()) count += d.id == id ? 1 : 0;
    return count;
  }

  // The store's folder is "store" inside dir_, so that dir_ holds files outside the store.
  testing::TempDir dir_;
  testing::TempDir elsewhere_;
  Diagnostics diagnostics_;
  ResourceStore store_{Root()};
};

TEST_F(ResourceStoreTest, ReadsATextOnceAndKeepsIt) {
  WriteResource("Greeting.txt", "hello\r\nworld\n");
  const std::string* first = store_.Text("Greeting");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, "hello\r\nworld\n");

  WriteResource("Greeting.txt", "changed");
  const std::string* again = store_.Text("Greeting");
  EXPECT_EQ(again, first);
  EXPECT_EQ(*again, "hello\r\nworld\n");
  EXPECT_TRUE(diagnostics_.All().empty());
}

TEST_F(ResourceStoreTest, SpellingsOfOnePathShareOneText) {
  WriteResource("Materials/Rock.txt", "granite");
  const std::string* slashes = store_.Text("Materials/Rock");
  ASSERT_NE(slashes, nullptr);
  EXPECT_EQ(*slashes, "granite");

  WriteResource("Materials/Rock.txt", "changed");
  EXPECT_EQ(store_.Text("Materials\\Rock"), slashes);
  EXPECT_EQ(store_.Text("./Materials//Rock"), slashes);
}

TEST_F(ResourceStoreTest, MissingTextIsNullAndReported) {
  EXPECT_EQ(store_.Text("Nowhere"), nullptr);
  EXPECT_EQ(CountOf("resource.missing"), 1u);
  ASSERT_EQ(diagnostics_.All().size(), 1u);
  EXPECT_NE(diagnostics_.All()[0].message.find("Nowhere"), std::string::npos);

  // Every miss is reported again.
  EXPECT_EQ(store_.Text("Nowhere"), nullptr);
  EXPECT_EQ(CountOf("resource.missing"), 2u);
}

TEST_F(ResourceStoreTest, MissingTextIsFoundOnceItAppears) {
  ASSERT_EQ(store_.Text("Late"), nullptr);
  WriteResource("Late.txt", "here now");
  const std::string* text = store_.Text("Late");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "here now");
  EXPECT_EQ(CountOf("resource.missing"), 1u);
}

TEST_F(ResourceStoreTest, FolderWithTheResourcesNameIsNotAText) {
  std::filesystem::create_directories(Root() / "Folder.txt");
  EXPECT_EQ(store_.Text("Folder"), nullptr);
  EXPECT_EQ(CountOf("resource.missing"), 1u);
}

TEST_F(ResourceStoreTest, RefusedPathIsNullAndReportedEvenWhenAFileIsThere) {
  // Files that the refused paths would reach if they were followed.
  dir_.Write("Outside.txt", "outside the store");
  WriteResource("Greeting.txt", "hello");
  const std::string absolute = (Root() / "Greeting").string();
  const std::string refused[] = {
      "../Outside", "Materials/../../Outside", "../store/Greeting", absolute,
      "",           "C:\\Windows\\win"};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    diagnostics_ = Diagnostics();
    EXPECT_EQ(store_.Text(path), nullptr);
    EXPECT_EQ(CountOf("resource.refused"), 1u);
    EXPECT_EQ(CountOf("resource.missing"), 0u);
  }
}

TEST_F(ResourceStoreTest, OverrideServesAnotherFile) {
  WriteResource("SolarSystemData.txt", "from the store");
  const std::filesystem::path replacement = elsewhere_.Write("system.txt", "from elsewhere");
  store_.OverrideText("SolarSystemData", replacement);
  const std::string* text = store_.Text("SolarSystemData");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "from elsewhere");
}

TEST_F(ResourceStoreTest, OverrideAfterAReadServesTheNewFile) {
  WriteResource("Data/System.txt", "original");
  ASSERT_NE(store_.Text("Data/System"), nullptr);
  store_.OverrideText("Data\\System", elsewhere_.Write("other.txt", "replacement"));
  const std::string* text = store_.Text("./Data/System");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "replacement");
}

TEST_F(ResourceStoreTest, OverrideToAMissingFileIsReportedMissing) {
  WriteResource("SolarSystemData.txt", "from the store");
  store_.OverrideText("SolarSystemData", elsewhere_.Path() / "absent.txt");
  EXPECT_EQ(store_.Text("SolarSystemData"), nullptr);
  EXPECT_EQ(CountOf("resource.missing"), 1u);
}

TEST(ResourceStoreWithoutDiagnostics, MissingAndRefusedAreStillNull) {
  testing::TempDir dir;
  ResourceStore store(dir.Path());
  EXPECT_EQ(store.Text("Nowhere"), nullptr);
  EXPECT_EQ(store.Text("../Nowhere"), nullptr);
}

}  // namespace
}  // namespace solar
