/*
 * Loads a tab-separated table into one flat list of features and hands out those of one planet.
 * Read only fetches the text; Parse works through it line by line and drops unusable rows without
 * reporting them.
 */
#include "ring_table.h"

#include <fstream>
#include <sstream>

namespace solar::baker {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const auto tab = line.find('\t', start);
    // For the last field tab is npos, and substr cuts the huge count at the line's end.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

bool ToNumber(const std::string& text, double& out) {
  std::istringstream in(text);
  // Makes the dot the decimal point whatever the global locale is.
  in.imbue(std::locale::classic());
  in >> out;
  return !in.fail();
}

}  // namespace

std::optional<RingTable> RingTable::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

RingTable RingTable::Parse(const std::string& text) {
  RingTable table;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto f = SplitTabs(line);
    if (f.size() != 8) continue;
    double v[6];
    bool ok = true;
    // Stops at the first bad number and leaves later entries of v unset, so the skip must come
    // before v is read.
    for (int i = 0; i < 6; ++i) ok = ok && ToNumber(f[2 + i], v[i]);
    if (!ok) continue;  // also the header row
    table.features_.push_back({f[0], f[1], v[0], v[1], static_cast<float>(v[2]),
                               static_cast<float>(v[3]), static_cast<float>(v[4]),
                               static_cast<float>(v[5])});
  }
  return table;
}

// The order matters to RingPainter::Paint, where a later overlapping feature replaces an earlier
// one.
std::vector<RingTable::Feature> RingTable::Of(const std::string& system) const {
  std::vector<Feature> out;
  for (const auto& f : features_) {
    if (f.system == system) out.push_back(f);
  }
  return out;
}

}  // namespace solar::baker
