#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace solar::baker {

// The ring features of every planet: radii and the look to paint (a tab-separated table).
class RingTable {
 public:
  struct Feature {
    std::string system;
    std::string name;
    double innerKm = 0;
    double outerKm = 0;
    float opacity = 0;
    float r = 0, g = 0, b = 0;
  };

  static std::optional<RingTable> Read(const std::filesystem::path& path);
  // Rows that do not have eight fields or whose numbers do not parse are skipped.
  static RingTable Parse(const std::string& text);

  // The features of one planet, in table order.
  std::vector<Feature> Of(const std::string& system) const;

 private:
  std::vector<Feature> features_;
};

}  // namespace solar::baker
