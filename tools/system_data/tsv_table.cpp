#include "tsv_table.h"

#include <algorithm>
#include <fstream>
#include <locale>
#include <sstream>

namespace solar::skydata {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const auto tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

}  // namespace

std::vector<TsvTable> TsvTable::ParseAll(const std::string& text) {
  std::vector<TsvTable> tables;
  std::istringstream in(text);
  std::string line;
  bool startsTable = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') {
      startsTable = true;
      continue;
    }
    std::vector<std::string> fields = SplitTabs(line);
    if (startsTable) {
      tables.emplace_back();
      tables.back().columns_ = std::move(fields);
      startsTable = false;
      continue;
    }
    TsvTable& table = tables.back();
    Row row;
    for (std::size_t i = 0; i < table.columns_.size() && i < fields.size(); ++i) {
      row[table.columns_[i]] = fields[i];
    }
    table.rows_.push_back(std::move(row));
  }
  return tables;
}

std::optional<std::vector<TsvTable>> TsvTable::ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return ParseAll(text.str());
}

bool TsvTable::HasColumn(const std::string& name) const {
  return std::find(columns_.begin(), columns_.end(), name) != columns_.end();
}

const TsvTable::Row* TsvTable::Find(const std::string& key) const {
  if (columns_.empty()) return nullptr;
  for (const Row& row : rows_) {
    const auto cell = row.find(columns_.front());
    if (cell != row.end() && cell->second == key) return &row;
  }
  return nullptr;
}

std::optional<double> TsvTable::Number(const Row& row, const std::string& column) {
  const std::string text = Text(row, column);
  if (text.empty()) return std::nullopt;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  if (in.fail()) return std::nullopt;
  return value;
}

std::string TsvTable::Text(const Row& row, const std::string& column) {
  const auto cell = row.find(column);
  return cell == row.end() ? std::string() : cell->second;
}

}  // namespace solar::skydata
