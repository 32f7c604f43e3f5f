// The live preview of a body: its camera's placement, its single set-up, and a tile's life.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/ui_raw_image.h"
#include "platform/ui/ui_scroll_view.h"
#include "ship/globe_camera.h"
#include "ship/globe_panel.h"
#include "ship_fixture.h"

namespace solar {
namespace {

class GlobePreviewTest : public ::testing::Test, public testing::ShipFixture {
 protected:
  // A tile like the browser's: a name, a picture and the GlobePanel, in a list 300 pixels
  // high at the bottom left of the screen.
  GlobePanel& AddTile(SceneObject& body, std::vector<SceneObject*>* selected = nullptr) {
    if (list == nullptr) {
      list = &UiScrollView::Create(world.GetScene(), *canvas, "List");
      UiRect& rect = *list->GetSceneObject().GetComponent<UiRect>();
      rect.Anchor({0.0f, 0.0f});
      rect.sizeDelta = {300.0f, 300.0f};
      list->layout = UiScrollView::Layout::Vertical;
    }
    SceneObject& tile = world.GetScene().CreateObject("Tile", &list->content->GetSceneObject());
    tile.AddComponent<UiRect>().sizeDelta = {100.0f, 200.0f};
    world.GetScene().CreateObject("Name", &tile).AddComponent<UiText>();
    world.GetScene().CreateObject("Picture", &tile).AddComponent<UiRawImage>();
    GlobePanel& panel = tile.AddComponent<GlobePanel>();
    GlobePanel::Selected callback;
    if (selected != nullptr) callback = [selected](SceneObject* g) { selected->push_back(g); };
    panel.Init(body, callback);
    return panel;
  }

  static const UiRawImage& Picture(const GlobePanel& tile) {
    return *tile.GetSceneObject().GetComponentInChildren<UiRawImage>();
  }

  UiScrollView* list = nullptr;
};

TEST_F(GlobePreviewTest, TheCameraLooksFromTwiceTheBodysSizeWithAClipRangeAroundIt) {
  SceneObject& body = AddBody("Odd", {5, 6, 7}, 1.0f);
  body.GetTransform().SetLocalScale({1, 4, 2});
  GlobePanel& tile = AddTile(body);
  world.Step(2);
  const GlobeCamera& preview = *tile.Preview();
  EXPECT_FLOAT_EQ(preview.Distance(), 8.0f);
  const Camera& camera = *preview.GetCamera();
  EXPECT_FLOAT_EQ(camera.nearClip, 6.0f);
  EXPECT_FLOAT_EQ(camera.farClip, 10.0f);
  const Transform& eye = preview.CameraObject()->GetTransform();
  testing::ExpectNear(eye.Position(), Vec3(5, 6, 7) + preview.CameraViewAxis.Normalized() * 8.0f);
  EXPECT_LT(testing::AngleBetween(Vec3(5, 6, 7) - eye.Position(), eye.Forward()), 0.01f);
  // About 3.2 degrees above the body's horizontal plane, looking down at it.
  EXPECT_NEAR(std::asin((eye.Position().y - 6.0f) / 8.0f) * 57.29578f, 3.18f, 0.01f);
}

TEST_F(GlobePreviewTest, TheViewAxisDriftsBySecondsAndWrapsAt360) {
  SceneObject& body = AddBody("Earth", {0, 0, 0}, 1.0f);
  GlobePanel& tile = AddTile(body);
  world.Step(600);
  testing::ExpectNear(tile.Preview()->CameraViewAxis, {10, 10, 180}, 1e-3f);
  world.Step(355 * 60);
  // Twenty thousand float additions of a sixtieth near 360 drift by a few hundredths.
  EXPECT_NEAR(tile.Preview()->CameraViewAxis.x, 5.0f, 0.1f);
}

TEST_F(GlobePreviewTest, TilesOfOneBodyShareItsOnlyPreview) {
  SceneObject& body = AddBody("Mars", {0, 0, 0}, 1.0f);
  GlobePanel& first = AddTile(body);
  world.Step();
  const GlobeCamera* preview = first.Preview();
  const Texture* image = preview->RawImg;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(preview->CameraObject()->Name(), "Mars-Camera");
  EXPECT_EQ(&preview->CameraObject()->GetTransform().Parent()->GetSceneObject(), &body);
  EXPECT_EQ(first.GetSceneObject().GetComponentInChildren<UiText>()->Text(), "Mars");
  first.Remove();
  EXPECT_FALSE(preview->Active());
  world.GetScene().Destroy(first.GetSceneObject());
  world.Step();

  GlobePanel& second = AddTile(body);
  EXPECT_EQ(second.Preview(), preview);
  EXPECT_EQ(preview->RawImg, image);
  EXPECT_TRUE(preview->Active());
  EXPECT_EQ(Picture(second).texture, image);
  EXPECT_EQ(body.GetComponentsInChildren<Camera>().size(), 1u);
}

TEST_F(GlobePreviewTest, SelectingCallsTheCallbackWithTheBodyOncePerClick) {
  SceneObject& body = AddBody("Venus", {0, 0, 0}, 1.0f);
  std::vector<SceneObject*> selected;
  GlobePanel& tile = AddTile(body, &selected);
  tile.SelectGlobe();
  tile.SelectGlobe();
  EXPECT_EQ(selected, (std::vector<SceneObject*>{&body, &body}));
  GlobePanel& silent = AddTile(body);
  silent.SelectGlobe();
  EXPECT_EQ(selected.size(), 2u);
}

TEST_F(GlobePreviewTest, ATileOfADestroyedBodyShowsNoPictureAndSelectsNothing) {
  SceneObject& body = AddBody("Doomed", {0, 0, 0}, 1.0f);
  std::vector<SceneObject*> selected;
  GlobePanel& tile = AddTile(body, &selected);
  world.Step(2);
  world.GetScene().Destroy(body);
  EXPECT_EQ(Picture(tile).texture, nullptr) << "no picture that is about to be freed";
  world.Step(2);
  tile.SelectGlobe();
  EXPECT_EQ(selected, std::vector<SceneObject*>{nullptr});
  ship->ShowGlobe(selected.front());
  EXPECT_EQ(ship->Target, nullptr);
}

TEST_F(GlobePreviewTest, APreviewDrawsOnlyWhileItsTileCanBeSeenInItsList) {
  std::vector<GlobePanel*> tiles;
  for (const char* name : {"A", "B", "C"}) tiles.push_back(&AddTile(AddBody(name, {}, 1.0f)));
  world.Step(2);
  // Tiles 200 high with 8 between them in a 300 high list: the third is out of sight.
  auto drawing = [&] {
    std::vector<bool> on;
    for (GlobePanel* tile : tiles) on.push_back(tile->Preview()->GetCamera()->enabled);
    return on;
  };
  EXPECT_EQ(drawing(), (std::vector<bool>{true, true, false}));
  list->SetScrollOffset(list->MaxScrollOffset());
  world.Step();
  EXPECT_EQ(drawing(), (std::vector<bool>{false, true, true}));
}

TEST_F(GlobePreviewTest, AnAsteroidFieldShowsOneOfItsRocks) {
  SceneObject& field = AddBody("Belt", {0, 0, 0}, 1.0f, "Sun", "AsteroidField");
  SceneObject& rock = world.GetScene().CreateObject("Rock#1", &field);
  rock.GetTransform().SetPosition({50, 0, 0});
  rock.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  rock.AddComponent<AsteroidHandler>();
  GlobePanel& tile = AddTile(field);
  world.Step(2);
  const GlobeCamera& preview = *tile.Preview();
  EXPECT_FLOAT_EQ(preview.Distance(), 1.0f);
  const Vec3 eye = preview.CameraObject()->GetTransform().Position();
  EXPECT_NEAR((eye - Vec3(50, 0, 0)).Length(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace solar
