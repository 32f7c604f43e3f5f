#include "platform/resources/deferred_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/diagnostics.h"
#include "platform/resources/resource_store.h"
#include "platform/resources/texture.h"
#include "support/temp_dir.h"

namespace solar {
namespace {

const std::filesystem::path kFixturePictures =
    std::filesystem::path(SOLAR_TEST_DATA_DIR) / "resources" / "store" / "Texture";

std::vector<uint8_t> BytesOf(const std::filesystem::path& file) {
  const std::string text = testing::ReadFile(file);
  return {text.begin(), text.end()};
}

struct ManifestCase {
  const char* name;
  const char* line;
  bool used;
};

class DeferredManifestTest : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(DeferredManifestTest, ListsOnlyPicturesInsideTheStore) {
  DeferredFiles files("/nowhere", [](const std::string&, DeferredFiles::Done) {});
  const std::vector<std::string> unused = files.AddManifest(GetParam().line);
  EXPECT_EQ(unused.empty(), GetParam().used);
  EXPECT_EQ(files.NamesIn("Texture").size(), GetParam().used ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DeferredManifestTest,
    ::testing::Values(ManifestCase{"Picture", "Texture/Earth-Hi.jpg 2048 1024", true},
                      ManifestCase{"WindowsLineEnd", "Texture/Earth-Hi.jpg 2048 1024\r", true},
                      ManifestCase{"Backslashes", "Texture\\Earth-Hi.jpg 2048 1024", true},
                      ManifestCase{"NoSize", "Texture/Earth-Hi.jpg", false},
                      ManifestCase{"ZeroWidth", "Texture/Earth-Hi.jpg 0 1024", false},
                      ManifestCase{"NegativeHeight", "Texture/Earth-Hi.jpg 2048 -1", false},
                      ManifestCase{"SizeNotANumber", "Texture/Earth-Hi.jpg 2048 tall", false},
                      ManifestCase{"ExtraField", "Texture/Earth-Hi.jpg 2048 1024 x", false},
                      ManifestCase{"LeavesTheStore", "../Texture/Earth-Hi.jpg 2048 1024", false},
                      ManifestCase{"Absolute", "/etc/Earth-Hi.jpg 2048 1024", false},
                      ManifestCase{"NoFolder", "Earth-Hi.jpg 2048 1024", false}),
    [](const auto& row) { return std::string(row.param.name); });

// A store with the cheap level on disk and the higher one listed for later, fetched by hand.
class DeferredStoreTest : public ::testing::Test {
 protected:
  DeferredStoreTest() {
    std::filesystem::create_directories(Root() / "Texture");
    std::filesystem::copy_file(kFixturePictures / "Rows.png", Root() / "Texture/Map-Lo.png");
    files_.AddManifest("Texture/Map-Hi.png 4 2\nTexture/Lonely-Mi.png 4 2\n");
    store_.SetDiagnostics(&diagnostics_);
    store_.SetDeferredFiles(&files_);
  }
  std::filesystem::path Root() const { return dir_.Path() / "store"; }
  const Texture* Named(const std::string& name) {
    for (const Texture* texture : store_.Textures()) {
      if (texture->Name() == name) return texture;
    }
    return nullptr;
  }

  testing::TempDir dir_;
  std::map<std::string, DeferredFiles::Done> asked_;
  std::vector<std::string> askedInOrder_;
  DeferredFiles files_{Root(), [this](const std::string& path, DeferredFiles::Done done) {
                         askedInOrder_.push_back(path);
                         asked_[path] = std::move(done);
                       }};
  Diagnostics diagnostics_;
  ResourceStore store_{Root()};
};

TEST_F(DeferredStoreTest, CatalogueHoldsListedPicturesWithTheirSizesBeforeAnyFetch) {
  ASSERT_EQ(store_.Textures().size(), 3u);
  const Texture* later = Named("Map-Hi");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->Width(), 4);
  EXPECT_EQ(later->Height(), 2);
  // Listing is not drawing: nothing is fetched until the pixels are wanted.
  EXPECT_TRUE(askedInOrder_.empty());
  EXPECT_TRUE(diagnostics_.All().empty());
}

TEST_F(DeferredStoreTest, PictureIsFetchedOnceWhenFirstDrawnAndItsCheapLevelStandsIn) {
  const Texture* later = Named("Map-Hi");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->Coarser(), Named("Map-Lo"));
  EXPECT_FALSE(later->Arrived());
  EXPECT_TRUE(later->Pixels().Empty());
  EXPECT_FALSE(later->Arrived());
  EXPECT_EQ(askedInOrder_, (std::vector<std::string>{"Texture/Map-Hi.png"}));

  asked_.at("Texture/Map-Hi.png")(BytesOf(kFixturePictures / "Grey.png"));
  EXPECT_TRUE(later->Arrived());
  EXPECT_EQ(later->Pixels().width, 4);
  EXPECT_EQ(later->Pixels().height, 2);
  EXPECT_TRUE(std::filesystem::exists(Root() / "Texture/Map-Hi.png"));
  EXPECT_EQ(askedInOrder_.size(), 1u);
}

TEST_F(DeferredStoreTest, FailedFetchSettlesAsAMissingPicture) {
  const Texture* lonely = Named("Lonely-Mi");
  ASSERT_NE(lonely, nullptr);
  // No "-Lo" level: nothing stands in, the surface draws in its colour meanwhile.
  EXPECT_EQ(lonely->Coarser(), nullptr);
  EXPECT_FALSE(lonely->Arrived());
  asked_.at("Texture/Lonely-Mi.png")(std::nullopt);
  EXPECT_TRUE(lonely->Arrived());
  EXPECT_TRUE(lonely->Pixels().Empty());
  EXPECT_EQ(askedInOrder_.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Root() / "Texture/Lonely-Mi.png"));
}

TEST_F(DeferredStoreTest, ListedFileAlreadyOnDiskIsReadFromThere) {
  std::filesystem::copy_file(kFixturePictures / "Grey.png", Root() / "Texture/Map-Hi.png");
  const Texture* later = Named("Map-Hi");
  ASSERT_NE(later, nullptr);
  EXPECT_TRUE(later->Arrived());
  EXPECT_EQ(later->Pixels().width, 4);
  EXPECT_TRUE(askedInOrder_.empty());
}

}  // namespace
}  // namespace solar
