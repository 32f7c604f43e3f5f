#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace solar::skydata {

// One table of tab-separated values: a header line naming the columns, then one row per line.
// A file may hold several tables, each after a run of "#" comment lines.
class TsvTable {
 public:
  using Row = std::map<std::string, std::string>;

  // The tables of a file's text, in file order.
  static std::vector<TsvTable> ParseAll(const std::string& text);
  static std::optional<std::vector<TsvTable>> ReadAll(const std::filesystem::path& path);

  const std::vector<std::string>& Columns() const { return columns_; }
  const std::vector<Row>& Rows() const { return rows_; }
  bool HasColumn(const std::string& name) const;
  // The first row whose first column holds key; null when there is none.
  const Row* Find(const std::string& key) const;

  // A cell as a number; nullopt when it is empty or does not read as one.
  static std::optional<double> Number(const Row& row, const std::string& column);
  static std::string Text(const Row& row, const std::string& column);

 private:
  std::vector<std::string> columns_;
  std::vector<Row> rows_;
};

}  // namespace solar::skydata
