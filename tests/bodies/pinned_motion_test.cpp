// Where a fixed system stands after 600 frames, compared with positions and rotations recorded
// from an earlier, plainer body update: a faster update must move every body the same way.
//
// The recording is tests/data/pinned/after_600_frames.txt. Only a deliberate change of the
// motion itself may record it again: run this test with SOLAR_WRITE_PINNED=1.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bodies/asteroid_handler.h"
#include "bodies/planet_handler.h"
#include "platform/core/scene.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

using testing::ReadFile;
using testing::TestWorld;

const std::string kPinnedDir = std::string(SOLAR_TEST_DATA_DIR) + "/pinned";

struct Pose {
  Vec3 position;
  Quat rotation;
};

// Runs the fixed system for 600 frames of uneven length, with the changes a user makes while
// it runs (the time slider, a new tilt), so that anything an update keeps from frame to frame
// has to notice them.
std::map<std::string, Pose> RunFixedSystem() {
  TestWorld world;
  world.SetSystemData(ReadFile(kPinnedDir + "/system.txt"));
  SolarSystemHandler& root = world.AddSystemRoot();
  root.AnimationEnabled = true;
  root.TimeCustomMultiplier = 2.0f * 86400.0f;
  root.DistantCustomMultiplier = 1.5f;
  root.GetTransform().SetPosition(Vec3(3.0f, -2.0f, 5.0f));

  for (int frame = 1; frame <= 600; ++frame) {
    if (frame == 300) root.TimeCustomMultiplier = 5.0f * 86400.0f;
    if (frame == 400) {
      if (SceneObject* home = root.FindTarget("Home")) {
        home->GetComponent<PlanetHandler>()->AxialTilt = Vec3(0.0f, 0.0f, 40.0f);
      }
    }
    world.GetRuntime().Frame(frame % 3 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f);
  }

  std::map<std::string, Pose> poses;
  auto add = [&poses](const SceneObject& object) {
    const Transform& transform = object.GetTransform();
    poses[object.Name()] = {transform.Position(), transform.Rotation()};
  };
  for (PlanetHandler* body : root.GetSceneObject().GetComponentsInChildren<PlanetHandler>())
    add(body->GetSceneObject());
  for (AsteroidHandler* rock : root.GetSceneObject().GetComponentsInChildren<AsteroidHandler>())
    add(rock->GetSceneObject());
  return poses;
}

std::string Line(const std::string& name, const Pose& pose) {
  char text[512];
  std::snprintf(text, sizeof text, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g", pose.position.x,
                pose.position.y, pose.position.z, pose.rotation.x, pose.rotation.y, pose.rotation.z,
                pose.rotation.w);
  return name + '\t' + text + '\n';
}

std::map<std::string, Pose> ReadPinned(const std::string& text) {
  std::map<std::string, Pose> poses;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    Pose pose;
    std::istringstream values(line.substr(tab + 1));
    values >> pose.position.x >> pose.position.y >> pose.position.z >> pose.rotation.x >>
        pose.rotation.y >> pose.rotation.z >> pose.rotation.w;
    if (values) poses[line.substr(0, tab)] = pose;
  }
  return poses;
}

TEST(PinnedMotionTest, SixHundredFramesEndWhereTheRecordingSays) {
  const std::map<std::string, Pose> actual = RunFixedSystem();
  const std::string pinnedFile = kPinnedDir + "/after_600_frames.txt";
  if (std::getenv("SOLAR_WRITE_PINNED") != nullptr) {
    std::ofstream out(pinnedFile);
    for (const auto& [name, pose] : actual) out << Line(name, pose);
    GTEST_SKIP() << "recorded " << actual.size() << " poses in " << pinnedFile;
  }

  const std::map<std::string, Pose> pinned = ReadPinned(ReadFile(pinnedFile));
  // Ten bodies and forty rocks, so a lost or extra object shows as well as a moved one.
  ASSERT_EQ(pinned.size(), 50u) << pinnedFile;
  ASSERT_EQ(actual.size(), pinned.size());
  for (const auto& [name, expected] : pinned) {
    const auto found = actual.find(name);
    ASSERT_NE(found, actual.end()) << name;
    const Pose& pose = found->second;
    // Float precision of coordinates a few hundred units from the origin.
    const float tolerance = 2e-6f * std::max(1.0f, expected.position.Length());
    EXPECT_NEAR(pose.position.x, expected.position.x, tolerance) << name;
    EXPECT_NEAR(pose.position.y, expected.position.y, tolerance) << name;
    EXPECT_NEAR(pose.position.z, expected.position.z, tolerance) << name;
    // q and -q are one rotation.
    const float sign = Dot(pose.rotation, expected.rotation) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * pose.rotation.x, expected.rotation.x, 1e-5f) << name;
    EXPECT_NEAR(sign * pose.rotation.y, expected.rotation.y, 1e-5f) << name;
    EXPECT_NEAR(sign * pose.rotation.z, expected.rotation.z, 1e-5f) << name;
    EXPECT_NEAR(sign * pose.rotation.w, expected.rotation.w, 1e-5f) << name;
  }
}

}  // namespace
}  // namespace solar
