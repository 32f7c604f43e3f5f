#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bodies/planet_handler.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_text.h"
#include "scenes/main_scene.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar::testing {

// The explorer's scene serving the shipped description, on the null back end.
class ShippedSystemFixture : public ::testing::Test {
 protected:
  ShippedSystemFixture() {
    world.SetSystemData(
        ReadFile(std::string(SOLAR_TEST_DATA_DIR) + "/../../assets/SolarSystemData.txt"));
    MainScene::Build(world.GetScene());
    for (SceneObject* top : world.GetScene().Roots()) {
      if (auto* found = top->GetComponentInChildren<SolarSystemHandler>()) system = found;
    }
    if (system != nullptr && system->TextObject) {
      system->TextObject->textChanged.push_back([this](const std::string& text) { shown = text; });
    }
  }

  // Steps until the load and the reset have finished.
  void StepUntilWelcomed() {
    for (int frame = 0; frame < 200; ++frame) {
      world.Step();
      if (shown == "Wellcome passengers!") return;
    }
    FAIL() << "the system did not finish loading";
  }

  PlanetHandler& Body(const std::string& name) {
    SceneObject* object = system->FindTarget(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<PlanetHandler>();
  }

  TestWorld world;
  SolarSystemHandler* system = nullptr;
  // The last progress text the root showed.
  std::string shown;
};

}  // namespace solar::testing
