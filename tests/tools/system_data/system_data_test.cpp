// The generator of the system description: its frame and angle conventions against the
// explorer's own rotations, the figures it derives, and the shipped file it wrote.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "body_orientation.h"
#include "ecliptic_orbit.h"
#include "platform/math/quat.h"
#include "sky_vector.h"
#include "support/temp_dir.h"
#include "system_description.h"

namespace solar::skydata {
namespace {

const std::filesystem::path kSource = SOLAR_SOURCE_DIR;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Vec3 ToVec3(SkyVector v) {
  return Vec3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

void ExpectNear(Vec3 actual, SkyVector expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct AxesRow {
  const char* name;
  SkyVector y;       // where local +y goes
  SkyVector toward;  // roughly where local +x goes
};

class EulerOfAxesTest : public ::testing::TestWithParam<AxesRow> {};

// The angles it writes, read back by the explorer's own Euler rotation, turn the local axes
// where they were meant to go, including the straight-up and straight-down cases.
TEST_P(EulerOfAxesTest, TheExplorersRotationOfTheAnglesTurnsTheAxesBack) {
  const SkyVector y = GetParam().y.Unit();
  const SkyVector x = GetParam().toward.Without(y).Unit();
  const SkyVector z = x.Cross(y);
  const Quat rotation = Quat::Euler(ToVec3(EulerOfAxes(x, y, z)));
  ExpectNear(rotation * Vec3::Right(), x, 1e-5f, "x");
  ExpectNear(rotation * Vec3::Up(), y, 1e-5f, "y");
  ExpectNear(rotation * Vec3::Forward(), z, 1e-5f, "z");
}

const AxesRow kAxesRows[] = {
    {"identity", {0, 1, 0}, {1, 0, 0}},
    {"upside_down", {0, -1, 0}, {1, 0, 0}},
    {"general", {0.3, 0.8, -0.5}, {-0.7, 0.1, 0.4}},
    {"forward_straight_up", {0, 0, -1}, {1, 0, 0}},
    {"forward_straight_down", {0, 0, 1}, {0.6, 0, 0.8}},
    {"sideways", {1, 0, 0}, {0, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Rows, EulerOfAxesTest, ::testing::ValuesIn(kAxesRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct PoleRow {
  const char* name;
  SkyVector north;  // ecliptic
};

class SpinningTest : public ::testing::TestWithParam<PoleRow> {};

// A spinning body's tilt must have y = 0 and z far from 0, or the explorer spins it about
// another axis; its local +y must land on the pole in world axes.
TEST_P(SpinningTest, TheTiltPutsTheMapsNorthOnThePoleAndKeepsTheSpinAboutIt) {
  const BodyOrientation orientation = BodyOrientation::Spinning(GetParam().north, 1.0, {}, 0.0);
  EXPECT_EQ(orientation.tilt.y, 0.0);
  EXPECT_GE(orientation.tilt.z, 90.0);
  EXPECT_LE(orientation.tilt.z, 270.0);
  const Quat tilt = Quat::Euler(ToVec3(orientation.tilt));
  ExpectNear(tilt * Vec3::Up(), GetParam().north.Unit().ToWorld(), 1e-5f, "pole");
}

const PoleRow kPoleRows[] = {
    {"ecliptic_north", {0, 0, 1}},
    {"earth", SkyVector::FromEquatorial(0.0, 90.0, 23.439281)},
    {"towards_the_equinox", {1, 0, 0}},
    {"away_from_the_equinox", {-1, 0, 0}},
    {"uranus_like", SkyVector::FromEquatorial(257.31, -15.18, 23.439281)},
};

INSTANTIATE_TEST_SUITE_P(Rows, SpinningTest, ::testing::ValuesIn(kPoleRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BodyOrientation, TheOrbitsShareOfTheTurnIsTakenOffTheSpin) {
  // Untilted: the spin is what is left of the sidereal rate; a spin as fast as the orbit is
  // nothing left at all, which is why locked moons do not spin.
  const SkyVector north{0, 0, 1};
  EXPECT_NEAR(BodyOrientation::Spinning(north, 10.0, north, 20.0).rotationDays, 20.0, 1e-9);
  // Clockwise spin about a pole that the orbit turns counter-clockwise: the two add up.
  EXPECT_NEAR(BodyOrientation::Spinning(north, -10.0, north, 10.0).rotationDays, -5.0, 1e-9);
  // Lying on its side, the orbit adds nothing along the spin axis.
  EXPECT_NEAR(BodyOrientation::Spinning({1, 0, 0}, 10.0, north, 20.0).rotationDays, 10.0, 1e-9);
}

TEST(EclipticOrbit, TheEarthStandsOppositeTheSunOfNewYear) {
  // The Sun's ecliptic longitude at 0:00 UTC on 1 January is close to 280.0 degrees every year
  // (almanac figure), so the Earth seen from the Sun stands near 100.0.
  const auto tables = TsvTable::ReadAll(kSource / "tools/system_data/tables/orbits_and_poles.tsv");
  ASSERT_TRUE(tables.has_value());
  const TsvTable::Row* earth = (*tables)[0].Find("Earth");
  ASSERT_NE(earth, nullptr);
  const EclipticOrbit orbit = EclipticOrbit::FromElements(*earth, EpochCenturiesSinceJ2000());
  const double longitude = ToDegrees(std::atan2(orbit.direction.y, orbit.direction.x));
  EXPECT_NEAR(longitude, 100.0, 0.5);
  EXPECT_NEAR(orbit.direction.z, 0.0, 1e-5);
  EXPECT_NEAR(orbit.Heading().Dot(orbit.direction), 0.0, 1e-12);
}

TEST(EclipticOrbit, TheMoonLiesInItsInclinedPlane) {
  const EclipticOrbit orbit = EclipticOrbit::Lunar(5.145, EpochCenturiesSinceJ2000());
  EXPECT_NEAR(ToDegrees(std::acos(orbit.normal.z)), 5.145, 1e-9);
  EXPECT_NEAR(orbit.direction.Dot(orbit.normal), 0.0, 1e-12);
  EXPECT_NEAR(orbit.direction.Length(), 1.0, 1e-12);
}

TEST(SystemDescription, TheShippedDescriptionIsWhatTheTablesGive) {
  std::string error;
  const auto tables = SystemDescription::ReadTables(kSource / "tools/system_data/tables", error);
  ASSERT_TRUE(tables.has_value()) << error;
  std::vector<std::string> notes;
  const std::string text = SystemDescription::Write(*tables, notes);
  // Regenerate with: build/tools/system_data/system_data tools/system_data/tables
  // assets/SolarSystemData.txt
  EXPECT_EQ(text, ReadText(kSource / "assets/SolarSystemData.txt"));
  // Every pole turned into the ecliptic frame agrees with the tilt the body table lists, but
  // Pluto's, whose table names an older pole solution.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind("Pluto:", 0), 0u) << notes[0];
}

TEST(SystemDescription, AMissingTableOrColumnIsNamed) {
  testing::TempDir folder;
  const std::filesystem::path tables = kSource / "tools/system_data/tables";
  std::string error;
  EXPECT_FALSE(SystemDescription::ReadTables(folder.Path(), error).has_value());
  EXPECT_NE(error.find("bodies.tsv"), std::string::npos) << error;

  std::filesystem::copy(tables, folder.Path(), std::filesystem::copy_options::recursive);
  std::ofstream(folder.Path() / "orbits_and_poles.tsv") << "name\tpole_ra_deg\tpole_dec_deg\n";
  EXPECT_FALSE(SystemDescription::ReadTables(folder.Path(), error).has_value());
  EXPECT_NE(error.find("orbits_and_poles.tsv"), std::string::npos) << error;
}

}  // namespace
}  // namespace solar::skydata
