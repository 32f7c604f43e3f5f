#pragma once

#include <array>
#include <string_view>

namespace solar {

// The eight planets as the showcase screens present them: the name of the planet's object,
// its lower-case key in the carousel game, the path of its encyclopedia article (to follow the
// encyclopedia's scheme and host) and a short description for a child to read.
struct PlanetEntry {
  int index;
  std::string_view name;
  std::string_view key;
  std::string_view articlePath;
  std::string_view description;
};

class PlanetTable {
 public:
  static constexpr size_t kCount = 8;

  // From the Sun outwards.
  static const std::array<PlanetEntry, kCount>& All();
  // By the object's name ("Earth"); null when no planet is called so.
  static const PlanetEntry* ByName(std::string_view name);
  // By the carousel's lower-case key ("earth"); null when no planet has that key.
  static const PlanetEntry* ByKey(std::string_view key);
};

}  // namespace solar
