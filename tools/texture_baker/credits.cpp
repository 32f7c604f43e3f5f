#include "credits.h"

#include <algorithm>

namespace solar::baker {
namespace {

std::string Cell(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '|') {
      out += "\\|";
    } else if (c != '\n') {
      out += c;
    }
  }
  return out;
}

}  // namespace

void Credits::Append(const Credits& other) {
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

std::string Credits::Markdown() const {
  auto sorted = entries_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Entry& a, const Entry& b) { return a.texture < b.texture; });
  std::string out =
      "# Texture credits\n\n"
      "Made by the texture baker at build time. Textures whose source is \"made by the "
      "baker\" are procedural (seeded noise, craters, bands) and carry no third-party "
      "rights.\n\n"
      "| texture | source | licence | changes |\n|---|---|---|---|\n";
  for (const auto& e : sorted) {
    out += "| " + Cell(e.texture) + " | " + Cell(e.source) + " | " + Cell(e.licence) + " | " +
           Cell(e.changes) + " |\n";
  }
  return out;
}

}  // namespace solar::baker
