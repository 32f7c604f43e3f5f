#include "showcase/planet_table.h"

namespace solar {

const std::array<PlanetEntry, PlanetTable::kCount>& PlanetTable::All() {
  // The descriptions are shown as they stand: a line break inside a text starts its second
  // sentence on a line of its own, and most end in a blank.
  static constexpr std::array<PlanetEntry, kCount> kPlanets = {{
      {0, "Mercury", "mercury", "/wiki/Mercury_(planet)",
       "Mercury is the smallest and innermost planet in the Solar System. The shortest of all "
       "the planets in the Solar System. "},
      {1, "Venus", "venus", "/wiki/Venus",
       "Venus is the second planet from the Sun. The second-brightest natural object in the "
       "night sky after the Moon. "},
      {2, "Earth", "earth", "/wiki/Earth",
       "Earth is the third planet from the Sun and the only astronomical object known to harbor "
       "life.\nThe Moon is Earth's only natural satellite. "},
      {3, "Mars", "mars", "/wiki/Mars",
       "Mars is the fourth planet from the Sun and the second-smallest planet in the Solar "
       "System.\nMars has been explored by unmanned spacecraft. "},
      {4, "Jupiter", "jupiter", "/wiki/Jupiter",
       "Jupiter is the fifth planet from the Sun and the largest in the Solar System.\nIt is "
       "one of the brightest objects visible to the naked eye in the night sky. "},
      {5, "Saturn", "saturn", "/wiki/Saturn",
       "Saturn is the sixth planet from the Sun and the second-largest in the Solar System.\n"
       "It's most famous feature is its prominent ring system. "},
      {6, "Uranus", "uranus", "/wiki/Uranus",
       "Uranus is the seventh planet from the Sun.\nIt has the third-largest planetary radius "
       "and fourth-largest planetary mass in the Solar System. "},
      {7, "Neptune", "neptune", "/wiki/Neptune",
       "Neptune is the eighth and farthest known planet from the Sun in the Solar System.\n"
       "Neptune is not visible to the unaided eye."},
  }};
  return kPlanets;
}

const PlanetEntry* PlanetTable::ByName(std::string_view name) {
  for (const PlanetEntry& planet : All()) {
    if (planet.name == name) return &planet;
  }
  return nullptr;
}

const PlanetEntry* PlanetTable::ByKey(std::string_view key) {
  for (const PlanetEntry& planet : All()) {
    if (planet.key == key) return &planet;
  }
  return nullptr;
}

}  // namespace solar
