// Whatever a system description holds, the explorer loads it in bounded time and every
// position, rotation and size, the ship's included, stays a finite number frame after frame.

#include <gtest/gtest.h>

#include <string>

#include "support/explorer_run.h"
#include "support/temp_dir.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

struct DescriptionRow {
  const char* name;
  std::string text;
};

// The extra lines come after the defaults and just before CREATE, so a key given there, such as
// Category=Moon, stands second to the default Category=Planet. Each extra line must bring its own
// newline, or CREATE would run into its value.
std::string Body(const std::string& name, const std::string& parent, const std::string& extra) {
  return "Name=" + name + "\nCategory=Planet\nRadius=1\nParent=" + parent +
         "\nDistant=10\nPeriod=1\nRotation=1\nDirection=1,0,0\nPeriodDirection=0,0,1\n" + extra +
         "CREATE\n";
}

// Each moon names the one before it as its parent, so length 120 gives 121 bodies nested 120
// levels below the star M0.
std::string ChainOfMoons(int length) {
  std::string text = "Name=M0\nCategory=Star\nRadius=5\nCREATE\n";
  for (int i = 1; i <= length; ++i) {
    text += Body("M" + std::to_string(i), "M" + std::to_string(i - 1), "Category=Moon\n");
  }
  return text;
}

class AnyDescription : public ::testing::TestWithParam<DescriptionRow> {};

TEST_P(AnyDescription, LoadsAndKeepsEveryValueFiniteAtTheTopTimeFactor) {
  testing::TempDir dir;
  // The directory is declared before the run, so it is destroyed after it and the store and
  // description outlive the explorer that uses them.
  testing::ExplorerRun run(dir.Path() / "store", dir.Write("system.txt", GetParam().text), true);
  run.Step(60);
  ASSERT_NE(run.System(), nullptr);
  // Every row describes at least two bodies. Without this check a description that was dropped
  // whole would pass, having no values to go wrong.
  EXPECT_GE(run.System()->Targets->Size(), 2u) << "the description was loaded";
  run.TopTimeFactor();
  // The values are examined after each 60 frames, five times over, and the first bad one ends the
  // test with its description and the second it appeared in.
  for (int second = 0; second < 5; ++second) {
    run.Step(60);
    ASSERT_EQ(run.FirstNonFinite(), "") << "after " << second + 1 << " s at the top factor";
  }
}

// 1e-40 lies below the smallest normal float, about 1.18e-38, so dividing by it can overflow. At
// the other end, 1e38 times 3.4e38, or the span from -3e38 to 3e38, is beyond the float maximum of
// about 3.4e38. The row names become test names, so they hold letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Explorer, AnyDescription,
    ::testing::Values(
        // Namesakes that loop back: the first "A" has two children, each the parent of another
        // "A", so a walk that follows names doubles at every level.
        DescriptionRow{"NamesakesInALoopOfParents",
                       "Name=A\nCategory=Star\nRadius=5\nCREATE\n" + Body("B", "A", "") +
                           Body("C", "A", "Distant=20\n") + Body("A", "B", "Category=Moon\n") +
                           Body("A", "C", "Category=Moon\n")},
        DescriptionRow{"PeriodAndSpinOfAVanishingFractionOfADay",
                       "Name=S\nCategory=Star\nRadius=5\nCREATE\n" +
                           Body("P", "S", "Period=1e-40\nRotation=-1e-40\n") +
                           Body("Q", "P", "Category=Moon\nPeriod=1e-38\n")},
        DescriptionRow{"ValuesNearTheFloatLimits",
                       "Name=S\nCategory=Star\nRadius=5\nCREATE\n" +
                           Body("P", "S", "Radius=1e38\nDistant=1e38\nScaleRate=3.4e38\n") +
                           Body("Q", "P", "Distant=-3.4e38\nAxialTilt=3e38,-3e38,1e38\n") +
                           Body("R", "Q", "Direction=3e38,3e38,3e38\nPeriod=-3e38\n")},
        DescriptionRow{"AChainOf120Moons", ChainOfMoons(120)},
        DescriptionRow{
            "RocksOfEveryExtremeSize",
            "Name=S\nCategory=Star\nRadius=5\nCREATE\n" +
                Body("Belt", "S",
                     "Category=AsteroidField\nAsteroidaCount=40\nAsteroidaSizeMin=-3e38\n"
                     "AsteroidaSizeMax=3e38\nAsteroidaAngleMin=-3e38\n"
                     "AsteroidaAngleMax=3e38\nScaleRate=1e30\n")},
        DescriptionRow{"DirectionsThatGiveNoAxis",
                       "Name=S\nCategory=Star\nRadius=5\nCREATE\n" +
                           Body("P", "S", "Direction=0,0,0\nPeriodDirection=0,0,0\n") +
                           Body("Q", "S", "Direction=-1,0,0\nPeriodDirection=1,0,0\n")}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
