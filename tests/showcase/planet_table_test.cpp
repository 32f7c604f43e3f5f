#include "showcase/planet_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace solar {
namespace {

TEST(PlanetTable, FindsEachPlanetByItsNameAndByItsKeyOnly) {
  int index = 0;
  for (const PlanetEntry& planet : PlanetTable::All()) {
    EXPECT_EQ(planet.index, index++);
    EXPECT_EQ(PlanetTable::ByName(planet.name), &planet);
    EXPECT_EQ(PlanetTable::ByKey(planet.key), &planet);
    // The carousel's key is the name in lower case; each does not find the other.
    std::string lower(planet.name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(planet.key, lower);
    EXPECT_EQ(PlanetTable::ByName(planet.key), nullptr);
    EXPECT_EQ(PlanetTable::ByKey(planet.name), nullptr);
  }
  EXPECT_EQ(PlanetTable::ByName("Pluto"), nullptr);
  EXPECT_EQ(PlanetTable::ByName(""), nullptr);
  EXPECT_EQ(PlanetTable::ByKey("moon"), nullptr);
}

}  // namespace
}  // namespace solar
