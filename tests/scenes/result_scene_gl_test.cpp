#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scenes/result_scene.h"
#include "scenes/scene_gl_fixture.h"

namespace solar {
namespace {

// The showcase as the GPU back end draws it, as a person sees it.
class ResultSceneGlTest : public testing::SceneGlFixture {
 protected:
  void BuildScene(Scene& scene) override { ResultScene::Build(scene); }
};

TEST_F(ResultSceneGlTest, TheSunGlowsInTheMiddleAndThePanelShowsSaturnsPicture) {
  Run("10 point-at Saturn\n11 down\n12 up\n", 60);
  const Vec3 sunAt = ScreenPointOf("Sun");
  ASSERT_GT(sunAt.z, 0.0f);
  EXPECT_GE(At(sunAt.x, sunAt.y).Max(), 200) << "the Sun is not bright";
  // The picture's middle is Saturn; its corner is the picture's transparent background over the
  // dark panel.
  const ScreenRect picture = RectOf("Picture");
  ASSERT_GT(picture.width, 20.0f);
  const Rgb middle = At(picture.x + 0.5f * picture.width, picture.y + 0.52f * picture.height);
  EXPECT_GE(middle.r, 120) << "no planet in the middle of the picture";
  EXPECT_GT(middle.r, middle.b) << "Saturn is sandy, not blue";
  EXPECT_LE(At(picture.x + 2.0f, picture.y + 2.0f).Max(), 40)
      << "the picture's corner is not clear";
  // The panel hides the sky behind it: no star shines through its lower part.
  const ScreenRect panel = RectOf("InfoPanel");
  int bright = 0;
  for (float x = panel.x + 4.0f; x < panel.x + panel.width - 4.0f; x += 2.0f) {
    bright += At(x, panel.y + 0.1f * panel.height).Max() > 90 ? 1 : 0;
  }
  EXPECT_EQ(bright, 0);
}

}  // namespace
}  // namespace solar
