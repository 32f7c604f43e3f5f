#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace solar::baker {

// Where every baked texture came from: source file and package, licence and attribution, and
// what the baker changed; written as a Markdown table beside the textures.
class Credits {
 public:
  struct Entry {
    std::string texture;  // asset name, e.g. "Mercury-Hi"
    std::string source;   // source file and package, or "made by the baker"
    std::string licence;
    std::string changes;
  };

  void Add(Entry entry) { entries_.push_back(std::move(entry)); }
  void Append(const Credits& other);
  const std::vector<Entry>& Entries() const { return entries_; }

  // Entries sorted by texture name, so that the file does not depend on the order of work.
  std::string Markdown() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace solar::baker
