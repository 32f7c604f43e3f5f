#include "platform/app/application.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/scene_registry.h"
#include "platform/core/runtime.h"
#include "platform/resources/resource_store.h"
#include "support/temp_dir.h"

namespace solar {
namespace {

// Runs the test's action in its Update.
class Action : public Behaviour {
 public:
  std::function<void(Action&)> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  Runtime& GetRuntime() { return GetSceneObject().GetScene().GetRuntime(); }
};

std::vector<std::string> RootNames(const Scene& scene) {
  std::vector<std::string> names;
  for (const SceneObject* root : scene.Roots()) names.push_back(root->Name());
  return names;
}

class ApplicationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SceneRegistry::Register("Test/Scenes/Other", [](Scene& scene) {
      scene.CreateObject("OtherCamera");
      scene.CreateObject("OtherPanel");
    });
  }

  // A scene of three roots; the first asks for the action in its first Update.
  Action& Build(bool firstSurvives) {
    Scene& scene = runtime_.GetScene();
    SceneObject& first = scene.CreateObject("Music");
    first.SetSurvivesSceneLoad(firstSurvives);
    scene.CreateObject("Menu");
    scene.CreateObject("Keeper").SetSurvivesSceneLoad(true);
    return first.AddComponent<Action>();
  }

  testing::TempDir dir_;
  ResourceStore store_{dir_.Path()};
  Runtime runtime_{store_};
};

TEST_F(ApplicationTest, LoadsTheSceneOfAPathAtTheEndOfTheFrameKeepingSurvivorsInOrder) {
  Action& music = Build(true);
  std::vector<std::string> seenInTheFrame;
  music.onUpdate = [&](Action& self) {
    if (!seenInTheFrame.empty()) return;
    EXPECT_TRUE(Application::LoadScene(self.GetRuntime(), "Test/Scenes/Other"));
    seenInTheFrame = RootNames(runtime_.GetScene());
  };
  runtime_.Frame(0.02f);
  EXPECT_EQ(seenInTheFrame, (std::vector<std::string>{"Music", "Menu", "Keeper"}));
  EXPECT_EQ(RootNames(runtime_.GetScene()),
            (std::vector<std::string>{"Music", "Keeper", "OtherCamera", "OtherPanel"}));
  EXPECT_TRUE(runtime_.GetDiagnostics().All().empty());
}

TEST_F(ApplicationTest, LoadingAMissingSceneKeepsThisOneAndSaysSoOnce) {
  Action& music = Build(false);
  int asked = 0;
  music.onUpdate = [&](Action& self) {
    if (asked++ == 0) {
      EXPECT_FALSE(Application::LoadScene(self.GetRuntime(), "Solar/Scenes/None"));
    }
  };
  runtime_.Frame(0.02f);
  runtime_.Frame(0.02f);
  EXPECT_EQ(RootNames(runtime_.GetScene()), (std::vector<std::string>{"Music", "Menu", "Keeper"}));
  ASSERT_EQ(runtime_.GetDiagnostics().All().size(), 1u);
  EXPECT_EQ(runtime_.GetDiagnostics().All()[0].id, "scene-missing");
  EXPECT_NE(runtime_.GetDiagnostics().All()[0].message.find("Solar/Scenes/None"),
            std::string::npos);
}

TEST_F(ApplicationTest, QuitAsksTheHostToStopAfterTheFrame) {
  Action& music = Build(false);
  music.onUpdate = [](Action& self) { Application::Quit(self.GetRuntime()); };
  EXPECT_FALSE(runtime_.QuitRequested());
  runtime_.Frame(0.02f);
  EXPECT_TRUE(runtime_.QuitRequested());
  EXPECT_TRUE(Application::CanQuit());
}

}  // namespace
}  // namespace solar
