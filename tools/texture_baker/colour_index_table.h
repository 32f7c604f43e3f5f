#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace solar::baker {

// B-V colour indices of the Hipparcos stars, read from a binary zone catalogue of the
// stellarium-data package (its brightest files hold Hipparcos stars: a 32-byte header, a count
// per zone, then 28-byte records with the HIP number in the low 24 bits of the first word, the
// colour index at byte 12 and the magnitude step at byte 13) and found by HD number through
// the package's cross-identification table ("HIP SAO HD HR", tab-separated).
class ColourIndexTable {
 public:
  // Stars that appear more than once (components of a double) keep the brightest entry.
  // Returns how many records were read, 0 when the file is not such a catalogue.
  size_t AddCatalogue(const std::string& bytes);
  // Lines "HIP SAO HD HR"; '#' lines and lines without a HIP and an HD are skipped.
  void AddCrossIds(const std::string& text);
  static std::optional<std::string> ReadFile(const std::filesystem::path& path);

  std::optional<double> OfHip(int hip) const;
  std::optional<double> OfHd(int hd) const;
  bool Empty() const { return byHip_.empty(); }

 private:
  struct Entry {
    double bv;
    double magnitude;
  };
  std::map<int, Entry> byHip_;
  std::map<int, int> hipOfHd_;
};

}  // namespace solar::baker
