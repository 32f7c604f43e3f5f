#include "platform/ui/ui_text_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/core/diagnostics.h"
#include "platform/input/input_state.h"
#include "platform/input/scripted_input_source.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_text.h"
#include "ui_fixture.h"

namespace solar {
namespace {

class UiTextFinderTest : public ::testing::Test, public testing::UiFixture {
 protected:
  UiText& Text(const std::string& text, SceneObject& parent, float x, float y, float width,
               float height) {
    SceneObject& object = world.GetScene().CreateObject(text, &parent);
    Place(object, x, y, width, height);
    UiText& uiText = object.AddComponent<UiText>();
    uiText.SetText(text);
    return uiText;
  }

  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& shown : UiTextFinder::Visible(world.GetScene())) texts.push_back(shown.text);
    return texts;
  }
};

TEST_F(UiTextFinderTest, ListsTheShownTextsFrontMostFirst) {
  Text("Below", canvas, 0, 0, 100, 40);
  Text("Above", canvas, 50, 0, 100, 40);
  Text("", canvas, 0, 100, 100, 40);
  Text("Hidden", canvas, 0, 200, 100, 40).GetSceneObject().SetActive(false);
  Text("Off screen", canvas, 2000, 0, 100, 40);
  SceneObject& popup = world.GetScene().CreateObject("Popup");
  popup.AddComponent<Canvas>().sortingOrder = 1;
  Text("On top", popup, 0, 300, 100, 40);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"On top", "Above", "Below"}));
  const auto shown = UiTextFinder::Visible(world.GetScene());
  EXPECT_EQ(shown[1].rect.x, 50.0f);
  EXPECT_EQ(shown[1].rect.width, 100.0f);
  EXPECT_EQ(shown[1].rect.height, 40.0f);
}

TEST_F(UiTextFinderTest, AListShowsOnlyWhatItsViewportLetsThrough) {
  UiScrollView& list = UiScrollView::Create(world.GetScene(), canvas, "List");
  Place(list.GetSceneObject(), 0, 0, 200, 100);
  list.layout = UiScrollView::Layout::Vertical;
  list.padding = 0.0f;
  list.spacing = {0.0f, 0.0f};
  for (const char* name : {"First", "Second", "Third"}) {
    SceneObject& item = world.GetScene().CreateObject(name, &list.content->GetSceneObject());
    item.AddComponent<UiRect>().sizeDelta.y = 60.0f;
    item.AddComponent<UiText>().SetText(name);
  }
  list.RebuildLayout();
  // 60 high items in a 100 high view: the second shows its upper two thirds.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Second", "First"}));
  const auto second = UiTextFinder::CentreOf(world.GetScene(), "Second");
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->y, 20.0f);
  list.SetScrollOffset(list.MaxScrollOffset());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Third", "Second"}));
}

TEST_F(UiTextFinderTest, APointAtTextLineGoesToTheFrontMostAndReportsAMissingText) {
  Text("Go", canvas, 0, 0, 100, 40);
  Text("Go", canvas, 500, 500, 100, 40);
  auto parsed = ScriptedInputSource::Parse("1 point-at-text Go\n2 move 1 1\n2 point-at-text Gone\n",
                                           "in.txt");
  ScriptedInputSource source = std::get<ScriptedInputSource>(std::move(parsed));
  source.SetTextLocator(UiTextFinder::CentreOf);
  InputState state;
  Diagnostics diagnostics;
  state.BeginFrame();
  source.Apply(1, world.GetScene(), state, &diagnostics);
  EXPECT_EQ(state.PointerPosition(), Vec2(550, 520));
  state.BeginFrame();
  source.Apply(2, world.GetScene(), state, &diagnostics);
  EXPECT_EQ(state.PointerPosition(), Vec2(1, 1));
  EXPECT_TRUE(diagnostics.Has("input.point-at-text.missing"));
}

}  // namespace
}  // namespace solar
