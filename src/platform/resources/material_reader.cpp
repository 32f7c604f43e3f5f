#include "platform/resources/material_reader.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/char_conv.h"

namespace solar {
namespace {

constexpr std::array<std::string_view, 5> kShaders = {"lit", "emissive", "transparent", "unlit",
                                                      "starfield"};

// The words of a line up to a comment; '#' starts a comment only at the start of a word, so a
// trailing note after a directive is allowed.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Locale-independent and strict: the whole word must be a finite number.
std::optional<float> ParseFloat(std::string_view word) {
  float value = 0.0f;
  const char* end = word.data() + word.size();
  auto [stop, error] = FromChars(word.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

class Parser {
 public:
  Parser(std::string name, const MaterialReader::TextureLookup& findTexture,
         const MaterialReader::Reporter& report)
      : material_(std::move(name)), findTexture_(findTexture), report_(report) {}

  void Line(int number, std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) return;
    if (!Apply(words)) {
      Report("resource.material_line", "skipped line " + std::to_string(number) + " \"" +
                                           std::string(line.substr(0, line.find('\r'))) + "\"");
    }
  }

  bool HasShader() const { return hasShader_; }
  Material Take() { return std::move(material_); }

 private:
  bool Apply(const std::vector<std::string_view>& w) {
    const std::string_view directive = w[0];
    if (directive == "shader" && w.size() == 2) return Shader(w[1]);
    if (directive == "color" && (w.size() == 4 || w.size() == 5)) return SetColor(w);
    if (directive == "float" && w.size() == 3) {
      const auto value = ParseFloat(w[2]);
      if (value) material_.SetFloat(w[1], *value);
      return value.has_value();
    }
    if (directive == "texture" && w.size() == 3) {
      SetTexture(w[1], w[2]);
      return true;
    }
    return false;
  }

  bool Shader(std::string_view name) {
    for (std::string_view known : kShaders) {
      if (name == known) {
        material_.shader = std::string(name);
        hasShader_ = true;
        return true;
      }
    }
    return false;
  }

  bool SetColor(const std::vector<std::string_view>& w) {
    std::array<float, 4> rgba = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 1; i < w.size(); ++i) {
      const auto value = ParseFloat(w[i]);
      if (!value) return false;
      rgba[i - 1] = *value;
    }
    material_.color = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
  }

  void SetTexture(std::string_view slot, std::string_view textureName) {
    const Texture* texture = findTexture_ ? findTexture_(textureName) : nullptr;
    if (texture == nullptr) {
      Report("resource.missing_texture", "slot " + std::string(slot) + " names the texture \"" +
                                             std::string(textureName) +
                                             "\", which does not exist; the slot stays empty");
    }
    material_.SetTexture(slot, texture);
  }

  void Report(const std::string& id, const std::string& message) {
    if (report_) report_(id, "material \"" + material_.Name() + "\": " + message);
  }

  Material material_;
  bool hasShader_ = false;
  const MaterialReader::TextureLookup& findTexture_;
  const MaterialReader::Reporter& report_;
};

}  // namespace

std::optional<Material> MaterialReader::Read(std::string_view text, std::string name,
                                             const TextureLookup& findTexture,
                                             const Reporter& report, std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<Material> {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
  };
  if (text.find('\0') != std::string_view::npos) return fail("binary data, not a material text");

  // Editors on some systems start a text file with a byte-order mark; it is not part of the
  // first directive.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  Parser parser(std::move(name), findTexture, report);
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    parser.Line(++number, text.substr(start, end - start));
    start = end + 1;
  }
  if (!parser.HasShader()) return fail("no shader line");
  return parser.Take();
}

}  // namespace solar
