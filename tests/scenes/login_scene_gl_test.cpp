#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scenes/login_scene.h"
#include "scenes/scene_catalog.h"
#include "scenes/scene_gl_fixture.h"

namespace solar {
namespace {

// The start menu and the planet game as the GPU back end draws them.
class LoginSceneGlTest : public testing::SceneGlFixture {
 protected:
  void BuildScene(Scene& scene) override {
    SceneCatalog::RegisterAll();
    LoginScene::Build(scene);
  }
};

TEST_F(LoginSceneGlTest, TheSunShinesAndTheCarouselPlanetsAreTexturedGlobes) {
  // "Planet game" puts the menu and the tips away.
  Run("", 30);
  const Vec2 game = RectOf("PlanetGame").Center();
  Run("31 move " + std::to_string(game.x) + " " + std::to_string(game.y) + "\n32 down\n33 up\n",
      40);
  const Vec3 sun = ScreenPointOf("Sun");
  ASSERT_GT(sun.z, 0.0f);
  EXPECT_GE(At(sun.x, sun.y).Max(), 200) << "the Sun is not bright";
  const Vec3 earth = ScreenPointOf("earth");
  ASSERT_GT(earth.z, 0.0f);
  // Across the middle of the globe the colours change (oceans, land, clouds): a texture, not
  // a flat colour; and the lights reach its face.
  int darkest = 255, brightest = 0, bluest = 0;
  for (int dx = -6; dx <= 6; dx += 3) {
    for (int dy = -6; dy <= 6; dy += 3) {
      const Rgb p = At(earth.x + static_cast<float>(dx), earth.y + static_cast<float>(dy));
      darkest = std::min(darkest, p.Max());
      brightest = std::max(brightest, p.Max());
      bluest = std::max(bluest, p.b - p.r);
    }
  }
  EXPECT_GE(brightest, 90) << "the globe is not lit";
  EXPECT_GE(brightest - darkest, 25) << "the globe shows one flat colour";
  EXPECT_GT(bluest, 0) << "no ocean on Earth";
}

TEST_F(LoginSceneGlTest, APlacedPlanetShowsOnItsOrbit) {
  const Vec3 slot = [&] {
    runtime_->Frame(1.0f / 60.0f);
    return ScreenPointOf("jupiter_pos");
  }();
  Run("5 point-at jupiter\n6 down\n9 point-at jupiter_pos\n10 up\n", 30);
  EXPECT_EQ(Preferences::GetInt("planet_num"), 1);
  // Jupiter's bands where the free slot's ring was.
  const Rgb placed = At(slot.x, slot.y);
  EXPECT_GE(placed.r, 90);
  EXPECT_GT(placed.r, placed.b) << "Jupiter is sandy, not the slot's blue";
}

}  // namespace
}  // namespace solar
