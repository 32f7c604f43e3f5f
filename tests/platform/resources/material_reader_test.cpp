#include "platform/resources/material_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/resources/texture.h"

namespace solar {
namespace {

// Two textures exist: "Stone" and "Stone-Normal".
class MaterialReaderTest : public ::testing::Test {
 protected:
  std::optional<Material> Read(const std::string& text, std::string* error = nullptr) {
    reports_.clear();
    return MaterialReader::Read(
        text, "Test",
        [this](std::string_view name) -> const Texture* {
          if (name == "Stone") return &stone_;
          if (name == "Stone-Normal") return &stoneNormal_;
          return nullptr;
        },
        [this](const std::string& id, const std::string& message) {
          reports_.push_back({id, message});
        },
        error);
  }

  struct Reported {
    std::string id;
    std::string message;
  };
  Texture stone_{"Stone", Image{}};
  Texture stoneNormal_{"Stone-Normal", Image{}};
  std::vector<Reported> reports_;
};

TEST_F(MaterialReaderTest, ReadsEveryDirective) {
  const std::optional<Material> material = Read(
      "# a rock\n"
      "\n"
      "shader lit\r\n"
      "color 0.25 0.5 0.75 1\n"
      "  float _Ambient 0.2   # a little light on the dark side\n"
      "float _NormalStrength 1e-1\n"
      "texture _MainTex Stone\n"
      "texture\t_BumpMap\tStone-Normal\n");
  ASSERT_TRUE(material.has_value());
  EXPECT_TRUE(reports_.empty()) << reports_.front().message;
  EXPECT_EQ(material->Name(), "Test");
  EXPECT_EQ(material->shader, "lit");
  EXPECT_EQ(material->color, Color(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_FLOAT_EQ(material->GetFloat("_Ambient", -1.0f), 0.2f);
  EXPECT_FLOAT_EQ(material->GetFloat("_NormalStrength", -1.0f), 0.1f);
  EXPECT_EQ(material->GetTexture("_MainTex"), &stone_);
  EXPECT_EQ(material->GetTexture("_BumpMap"), &stoneNormal_);
  EXPECT_EQ(material->Textures().size(), 2u);
}

TEST_F(MaterialReaderTest, ColourWithoutAlphaIsOpaque) {
  const std::optional<Material> material = Read("shader unlit\ncolor 1 0 0\n");
  ASSERT_TRUE(material.has_value());
  EXPECT_EQ(material->color, Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(MaterialReaderTest, MissingTextureLeavesTheSlotEmptyAndIsReported) {
  const std::optional<Material> material = Read("shader lit\ntexture _MainTex Marble\n");
  ASSERT_TRUE(material.has_value());
  EXPECT_EQ(material->GetTexture("_MainTex"), nullptr);
  EXPECT_TRUE(material->Textures().empty());
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].id, "resource.missing_texture");
  EXPECT_NE(reports_[0].message.find("Marble"), std::string::npos);
}

struct SkippedLineCase {
  const char* name;
  const char* line;
};

// Test names and failure messages show the row by its name.
void PrintTo(const SkippedLineCase& row, std::ostream* os) {
  *os << row.name;
}

class MaterialReaderSkippedLineTest : public MaterialReaderTest,
                                      public ::testing::WithParamInterface<SkippedLineCase> {};

// Each bad line is reported with its number and skipped; the lines around it still count.
TEST_P(MaterialReaderSkippedLineTest, IsReportedAndChangesNothing) {
  const std::string text = std::string("shader emissive\ncolor 0.5 0.5 0.5 1\n") + GetParam().line +
                           "\nfloat _Emission 2\n";
  const std::optional<Material> material = Read(text);
  ASSERT_TRUE(material.has_value());
  EXPECT_EQ(material->shader, "emissive");
  EXPECT_EQ(material->color, Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_FLOAT_EQ(material->GetFloat("_Emission"), 2.0f);
  EXPECT_EQ(material->Floats().size(), 1u);
  EXPECT_TRUE(material->Textures().empty());
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].id, "resource.material_line");
  EXPECT_NE(reports_[0].message.find("line 3"), std::string::npos) << reports_[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MaterialReaderSkippedLineTest,
    ::testing::Values(SkippedLineCase{"UnknownDirective", "glow 3"},
                      SkippedLineCase{"UpperCaseDirective", "SHADER lit"},
                      SkippedLineCase{"UnknownShader", "shader shiny"},
                      SkippedLineCase{"ShaderWithoutName", "shader"},
                      SkippedLineCase{"ColourTooShort", "color 1 0"},
                      SkippedLineCase{"ColourTooLong", "color 1 0 0 1 1"},
                      SkippedLineCase{"ColourNotANumber", "color 1 red 0 1"},
                      SkippedLineCase{"ColourCommaDecimal", "color 0,5 0 0 1"},
                      SkippedLineCase{"FloatWithoutValue", "float _Ambient"},
                      SkippedLineCase{"FloatNotANumber", "float _Ambient bright"},
                      SkippedLineCase{"FloatInfinite", "float _Ambient inf"},
                      SkippedLineCase{"FloatNan", "float _Ambient nan"},
                      SkippedLineCase{"TextureWithoutName", "texture _MainTex"},
                      SkippedLineCase{"TextureWithTwoNames", "texture _MainTex Stone Stone"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MaterialReaderTest, ByteOrderMarkAndWindowsLineEndsAreNotPartOfTheText) {
  const std::optional<Material> material =
      Read("\xEF\xBB\xBFshader unlit\r\ncolor 0 1 0 1\r\ntexture _MainTex Stone\r\n");
  ASSERT_TRUE(material.has_value());
  EXPECT_TRUE(reports_.empty()) << reports_.front().message;
  EXPECT_EQ(material->shader, "unlit");
  EXPECT_EQ(material->color, Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(material->GetTexture("_MainTex"), &stone_);
}

TEST_F(MaterialReaderTest, LaterDirectiveWins) {
  const std::optional<Material> material =
      Read("shader lit\nshader transparent\nfloat _TwoSided 0\nfloat _TwoSided 1\n");
  ASSERT_TRUE(material.has_value());
  EXPECT_EQ(material->shader, "transparent");
  EXPECT_FLOAT_EQ(material->GetFloat("_TwoSided"), 1.0f);
}

struct BrokenCase {
  const char* name;
  std::string text;
};

// Test names and failure messages show the row by its name.
void PrintTo(const BrokenCase& row, std::ostream* os) {
  *os << row.name;
}

class MaterialReaderBrokenTest : public MaterialReaderTest,
                                 public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(MaterialReaderBrokenTest, IsNotAMaterial) {
  std::string error;
  EXPECT_FALSE(Read(GetParam().text, &error).has_value());
  EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MaterialReaderBrokenTest,
    ::testing::Values(BrokenCase{"Empty", ""}, BrokenCase{"OnlyComments", "# nothing\n\n"},
                      BrokenCase{"NoShader", "color 1 1 1 1\nfloat _Ambient 0.1\n"},
                      BrokenCase{"OnlyAnUnknownShader", "shader shiny\n"},
                      BrokenCase{"Binary", std::string("shader lit\n\0\x89PNG", 15)}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
