#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solar {

// Files of the resource store that are not in its folder yet but are fetched when first needed:
// the browser starts with the cheap levels and fetches the others as they are first drawn.
// They are listed in a manifest, one "PATH WIDTH HEIGHT" line per picture (PATH inside the
// store, extension included; its size in pixels, which the catalogue needs before the file is
// there). An arrived file is written into the store's folder and read from there as any other.
class DeferredFiles {
 public:
  // Fetches one file, PATH inside the store; calls done with its bytes, or with nullopt when
  // it cannot be had. done may be called at once or from a later event.
  using Done = std::function<void(std::optional<std::vector<uint8_t>> bytes)>;
  using Fetch = std::function<void(const std::string& storePath, Done done)>;

  struct Picture {
    int width = 0;
    int height = 0;
  };

  DeferredFiles(std::filesystem::path storeRoot, Fetch fetch);

  // Adds the manifest's entries; returns the lines that could not be used (blank lines aside).
  std::vector<std::string> AddManifest(std::string_view manifest);

  // The listed file names in one folder of the store ("Texture"), in name order.
  std::vector<std::string> NamesIn(std::string_view folder) const;
  // The listed picture at a store path, or null.
  const Picture* Find(std::string_view storePath) const;

  // True once the listed file has arrived, or once fetching it failed (it then reads as a
  // missing file). Asks for it on the first call; a file fetched already is not fetched again.
  bool Settled(const std::string& storePath);

 private:
  enum class State { Listed, Fetching, Arrived, Failed };
  struct Entry {
    Picture picture;
    State state = State::Listed;
  };
  void Receive(const std::string& storePath, std::optional<std::vector<uint8_t>> bytes);

  std::filesystem::path root_;
  Fetch fetch_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace solar
