// The object browser and the options list of the ship, on a hand-made registry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/object_template.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_raw_image.h"
#include "platform/ui/ui_scroll_view.h"
#include "ship/custom_button.h"
#include "ship/globe_camera.h"
#include "ship/globe_panel.h"
#include "ship_fixture.h"

namespace solar {
namespace {

using Level = ObjectHandler::ResulutionTypes;
using Modes = SolarSystemHandler::SystemModes;

// The three panels of the browser under the fixture's canvas, each a panel around a scroll
// view, and the two templates: a tile (name, picture, the GlobePanel) and an option button.
class ShipBrowserTest : public ::testing::Test, public testing::ShipFixture {
 protected:
  ShipBrowserTest() {
    ship->MainScrollRect = &List("Main");
    ship->ChildScrollRect = &List("Child");
    ship->SystemScrollRect = &List("System");
    ship->OnOffPanels = {Panel(ship->MainScrollRect.Get()), Panel(ship->ChildScrollRect.Get()),
                         Panel(ship->SystemScrollRect.Get())};
    ship->GlobePanelPrefab = &tile;
    ship->CustomButtonPrefab = &option;
  }

  UiScrollView& List(const std::string& name) {
    SceneObject& panel = world.GetScene().CreateObject(name + "Panel", canvas);
    panel.AddComponent<UiRect>().Stretch();
    UiScrollView& list = UiScrollView::Create(world.GetScene(), panel, name + "List");
    panel.SetActive(false);
    return list;
  }

  static SceneObject* Panel(const UiScrollView* list) { return ShipInterface::PanelOf(list); }

  // The names shown by the list's tiles, or the captions of its option buttons, in order.
  static std::vector<std::string> Shown(const UiScrollView* list) {
    std::vector<std::string> texts;
    for (const Transform* item : list->content->GetTransform().Children()) {
      texts.push_back(item->GetSceneObject().GetComponentInChildren<UiText>(true)->Text());
    }
    return texts;
  }

  // A hand-made system: a star, planets with moons and a ring, belts and bodies whose
  // categories only look alike.
  void AddSystem() {
    AddBody("Sun", {0, 0, 0}, 10.0f, "SolarSystem", "Star");
    AddBody("Earth", {100, 0, 0}, 1.0f, "Sun", "Planet");
    AddBody("Moon", {110, 0, 0}, 0.3f, "Earth", "Moon");
    AddBody("Main Belt", {0, 0, 0}, 1.0f, "Sun", "AsteroidField");
    AddBody("Saturn", {300, 0, 0}, 8.0f, "Sun", "Planet");
    AddBody("Saturn Rings", {300, 0, 0}, 18.0f, "Saturn", "Ring");
    AddBody("Titan", {320, 0, 0}, 0.4f, "Saturn", "Moon");
    AddBody("Rock", {330, 0, 0}, 0.1f, "Saturn", "Asteroid");
    AddBody("Pebble", {330, 0, 0}, 0.1f, "Saturn", "Asteroida");
    AddBody("Lowercase", {400, 0, 0}, 1.0f, "Sun", "planet");
    AddBody("Stray", {500, 0, 0}, 1.0f, "Nowhere", "Planet");
    Register();
    // The ship finds the system root when it starts.
    world.Step();
  }

  void Click(const std::string& caption) {
    for (CustomButton* button : canvas->GetComponentsInChildren<CustomButton>()) {
      if (button->GetSceneObject().GetComponentInChildren<UiText>()->Text() == caption) {
        button->GetSceneObject().GetComponent<UiButton>()->Click();
        return;
      }
    }
    ADD_FAILURE() << "no option " << caption;
  }

  ObjectTemplate tile{"Tile", [](Scene& scene) -> SceneObject& {
                        SceneObject& object = scene.CreateObject("Tile");
                        object.AddComponent<UiRect>();
                        scene.CreateObject("Name", &object).AddComponent<UiText>();
                        scene.CreateObject("Picture", &object).AddComponent<UiRawImage>();
                        object.AddComponent<GlobePanel>();
                        return object;
                      }};
  ObjectTemplate option{"Option", [](Scene& scene) -> SceneObject& {
                          SceneObject& object = scene.CreateObject("Option");
                          object.AddComponent<UiRect>();
                          scene.CreateObject("Caption", &object).AddComponent<UiText>();
                          UiButton& button = object.AddComponent<UiButton>();
                          CustomButton& custom = object.AddComponent<CustomButton>();
                          button.AddListener([&custom] { custom.Click("fixed"); });
                          return object;
                        }};
};

TEST_F(ShipBrowserTest, TheMainListShowsTheStarPlanetsAndBeltsInRegistrationOrder) {
  AddSystem();
  ship->ShowMainObjects();
  EXPECT_TRUE(ShipInterface::IsOpen(ship->MainScrollRect.Get()));
  EXPECT_EQ(Shown(ship->MainScrollRect.Get()),
            (std::vector<std::string>{"Sun", "Earth", "Main Belt", "Saturn"}));
}

TEST_F(ShipBrowserTest, TheChildListShowsMoonsRingsAndAsteroidaOfTheLastTarget) {
  AddSystem();
  // Before any target there is nothing to list.
  ship->ShowChildObjects();
  EXPECT_FALSE(ShipInterface::IsOpen(ship->ChildScrollRect.Get()));

  ship->ShowGlobe(world.GetScene().Find("Saturn"));
  ship->ShowChildObjects();
  EXPECT_EQ(Shown(ship->ChildScrollRect.Get()),
            (std::vector<std::string>{"Saturn Rings", "Titan", "Pebble"}));
  ship->ShowChildObjects();

  // The list follows the last target even once it has none.
  ship->ShowGlobe(world.GetScene().Find("Earth"));
  ship->Target = ship->LookAtObject = nullptr;
  ship->ShowChildObjects();
  EXPECT_EQ(Shown(ship->ChildScrollRect.Get()), std::vector<std::string>{"Moon"});
}

TEST_F(ShipBrowserTest, EachListButtonTogglesItsListAndTheTwoListsExcludeEachOther) {
  AddSystem();
  UiScrollView* main = ship->MainScrollRect.Get();
  UiScrollView* child = ship->ChildScrollRect.Get();
  ship->ShowGlobe(world.GetScene().Find("Earth"));

  ship->ShowMainObjects();
  EXPECT_EQ(Shown(main).size(), 4u);
  ship->ShowMainObjects();
  EXPECT_FALSE(ShipInterface::IsOpen(main));
  EXPECT_TRUE(Shown(main).empty());

  ship->ShowMainObjects();
  ship->ShowChildObjects();
  EXPECT_FALSE(ShipInterface::IsOpen(main));
  EXPECT_TRUE(Shown(main).empty());
  EXPECT_TRUE(ShipInterface::IsOpen(child));
  ship->ShowMainObjects();
  EXPECT_FALSE(ShipInterface::IsOpen(child));
  EXPECT_TRUE(Shown(child).empty());
  EXPECT_EQ(Shown(main).size(), 4u);
}

TEST_F(ShipBrowserTest, AFilterThatMatchesNothingLeavesThePanelClosed) {
  AddSystem();
  ship->ShowGlobe(world.GetScene().Find("Titan"));
  world.Step();
  ship->ShowChildObjects();
  EXPECT_FALSE(ShipInterface::IsOpen(ship->ChildScrollRect.Get()));
  EXPECT_TRUE(Shown(ship->ChildScrollRect.Get()).empty());
}

TEST_F(ShipBrowserTest, ReopeningTheListsReusesOnePreviewPerBodyAndTurnsClosedOnesOff) {
  AddSystem();
  ship->ShowGlobe(world.GetScene().Find("Saturn"));
  SceneObject& saturn = *world.GetScene().Find("Saturn");
  ship->ShowMainObjects();
  world.Step();
  const GlobeCamera* first = saturn.GetComponent<GlobeCamera>();
  ASSERT_NE(first, nullptr);
  const Texture* image = first->RawImg;
  ship->ShowMainObjects();
  ship->ShowChildObjects();
  ship->ShowChildObjects();
  world.Step();
  // Every body that is ever listed has its preview now.
  const size_t closedCount = world.GetScene().ObjectCount();
  for (int i = 0; i < 20; ++i) {
    ship->ShowMainObjects();
    ship->ShowChildObjects();
    world.Step();
  }
  ship->ShowChildObjects();
  world.Step();
  EXPECT_EQ(world.GetScene().ObjectCount(), closedCount) << "closing leaves nothing behind";

  ship->ShowMainObjects();
  EXPECT_EQ(saturn.GetComponentsInChildren<GlobeCamera>().size(), 1u);
  EXPECT_EQ(saturn.GetComponent<GlobeCamera>(), first);
  EXPECT_EQ(first->RawImg, image);
  int cameras = 0;
  world.GetScene().ForEachObject([&](SceneObject& object) {
    if (object.Name() == "Saturn-Camera") ++cameras;
  });
  EXPECT_EQ(cameras, 1);
  const auto* shownImage =
      ship->MainScrollRect->content->GetSceneObject().GetComponentsInChildren<UiRawImage>()[3];
  EXPECT_EQ(shownImage->texture, image);

  // Closed: every previewed body keeps its camera object, switched off.
  ship->ShowMainObjects();
  for (const char* name : {"Sun", "Earth", "Main Belt", "Saturn"}) {
    const GlobeCamera* preview = world.GetScene().Find(name)->GetComponent<GlobeCamera>();
    ASSERT_NE(preview, nullptr) << name;
    ASSERT_NE(preview->CameraObject(), nullptr) << name;
    EXPECT_FALSE(preview->Active()) << name;
  }
  // Bodies never shown have none.
  EXPECT_EQ(world.GetScene().Find("Moon")->GetComponent<GlobeCamera>(), nullptr);
}

TEST_F(ShipBrowserTest, ATileFliesTheShipToItsBody) {
  AddSystem();
  ship->ShowMainObjects();
  GlobePanel* saturnTile =
      ship->MainScrollRect->content->GetSceneObject().GetComponentsInChildren<GlobePanel>()[3];
  saturnTile->SelectGlobe();
  SceneObject& saturn = *world.GetScene().Find("Saturn");
  EXPECT_EQ(ship->Target, &saturn);
  EXPECT_NEAR(DistanceTo(saturn), ship->DistantFrom(), 1e-3f);
  EXPECT_LT(GazeErrorTo(saturn), 0.01f);
}

// The options list: each row clicks captions in turn and says what the list and the system
// show afterwards.
struct OptionCase {
  const char* name;
  Modes modeBefore;
  std::vector<std::string> clicks;
  std::vector<std::string> captionsAfter;
  Modes modeAfter;
  bool resetRequested;
};

class OptionPages : public ShipBrowserTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionPages, DoWhatTheirCaptionsSay) {
  const OptionCase& row = GetParam();
  AddSystem();
  system->SystemMode = row.modeBefore;
  world.Step();
  ship->SystemShow();
  for (const std::string& caption : row.clicks) Click(caption);
  EXPECT_EQ(Shown(ship->SystemScrollRect.Get()), row.captionsAfter);
  EXPECT_EQ(ShipInterface::IsOpen(ship->SystemScrollRect.Get()), !row.captionsAfter.empty());
  EXPECT_EQ(system->SystemMode, row.modeAfter);
  EXPECT_EQ(system->ResetAll, row.resetRequested);
}

const std::vector<std::string> kLevels = {"Low", "Medium", "High"};

INSTANTIATE_TEST_SUITE_P(
    Ship, OptionPages,
    ::testing::Values(OptionCase{"FirstPageInRealistic",
                                 Modes::Realistic,
                                 {},
                                 {"Set resolution ALL object", "Set resolution CURRENT object",
                                  "Smart system"},
                                 Modes::Realistic,
                                 false},
                      OptionCase{"FirstPageInSmart",
                                 Modes::Smart,
                                 {},
                                 {"Set resolution ALL object", "Set resolution CURRENT object",
                                  "Realistic system"},
                                 Modes::Smart,
                                 false},
                      OptionCase{"SmartSwitchesResetsAndCloses",
                                 Modes::Realistic,
                                 {"Smart system"},
                                 {},
                                 Modes::Smart,
                                 true},
                      OptionCase{"RealisticSwitchesResetsAndCloses",
                                 Modes::Smart,
                                 {"Realistic system"},
                                 {},
                                 Modes::Realistic,
                                 true},
                      OptionCase{"LevelPageForAll",
                                 Modes::Realistic,
                                 {"Set resolution ALL object"},
                                 kLevels,
                                 Modes::Realistic,
                                 false},
                      OptionCase{"LevelPageStaysAfterAChoice",
                                 Modes::Realistic,
                                 {"Set resolution CURRENT object", "High", "Low"},
                                 kLevels,
                                 Modes::Realistic,
                                 false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShipBrowserTest, ReopeningTheOptionsAfterAModeChangeOffersTheOtherMode) {
  AddSystem();
  ship->SystemShow();
  Click("Smart system");
  ship->SystemShow();
  EXPECT_EQ(Shown(ship->SystemScrollRect.Get()).back(), "Realistic system");
  // Choosing the mode that is set closes the panel without a reset.
  system->ResetAll = false;
  system->SystemMode = Modes::Realistic;
  ship->SystemShow();
  ship->SystemShow();
  ship->SystemOptionClick(nullptr, "Realistic", "");
  EXPECT_FALSE(system->ResetAll);
  EXPECT_FALSE(ShipInterface::IsOpen(ship->SystemScrollRect.Get()));
}

struct LevelCase {
  const char* name;
  const char* page;
  const char* choice;
  bool withTarget;
  Level earth;
  Level saturn;
};

class LevelOptions : public ShipBrowserTest, public ::testing::WithParamInterface<LevelCase> {};

// Saturn is the current target; every body starts at HI.
TEST_P(LevelOptions, SetTheLevelOfEveryBodyOrOfTheTarget) {
  const LevelCase& row = GetParam();
  AddSystem();
  if (row.withTarget) ship->ShowGlobe(world.GetScene().Find("Saturn"));
  ship->SystemShow();
  Click(row.page);
  Click(row.choice);
  auto level = [this](const char* name) {
    return world.GetScene().Find(name)->GetComponent<PlanetHandler>()->ResulutionType;
  };
  EXPECT_EQ(level("Earth"), row.earth);
  EXPECT_EQ(level("Saturn"), row.saturn);
}

INSTANTIATE_TEST_SUITE_P(
    Ship, LevelOptions,
    ::testing::Values(
        LevelCase{"LowAll", "Set resolution ALL object", "Low", true, Level::LO, Level::LO},
        LevelCase{"MediumAll", "Set resolution ALL object", "Medium", false, Level::MID,
                  Level::MID},
        LevelCase{"MediumCurrent", "Set resolution CURRENT object", "Medium", true, Level::HI,
                  Level::MID},
        LevelCase{"LowCurrent", "Set resolution CURRENT object", "Low", true, Level::HI, Level::LO},
        LevelCase{"CurrentWithoutTarget", "Set resolution CURRENT object", "Low", false, Level::HI,
                  Level::HI}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShipBrowserTest, AButtonWithoutACallbackDoesNothingAndOneWithItReportsItsCode) {
  SceneObject& object = option.Instantiate(world.GetScene());
  CustomButton& button = *object.GetComponent<CustomButton>();
  object.GetComponent<UiButton>()->Click();
  std::vector<std::string> heard;
  button.Init("Caption", "Code",
              [&](SceneObject* sender, const std::string& code, const std::string& param) {
                EXPECT_EQ(sender, &object);
                heard.push_back(code + "/" + param);
              });
  EXPECT_EQ(object.GetComponentInChildren<UiText>()->Text(), "Caption");
  object.GetComponent<UiButton>()->Click();
  EXPECT_EQ(heard, std::vector<std::string>{"Code/fixed"});
}

TEST_F(ShipBrowserTest, PanelSwitchesCloseTogetherOrAlone) {
  SceneObject* main = Panel(ship->MainScrollRect.Get());
  SceneObject* options = Panel(ship->SystemScrollRect.Get());
  EXPECT_TRUE(ship->distantEnabled());
  ship->UIOnOff(main);
  ship->PanelOnOff(options);
  EXPECT_TRUE(main->ActiveSelf() && options->ActiveSelf());
  EXPECT_FALSE(ship->distantEnabled());
  EXPECT_FALSE(ship->rotationEnabled());
  // Closing one through UIOnOff closes every panel of the list.
  ship->UIOnOff(main);
  EXPECT_FALSE(main->ActiveSelf() || options->ActiveSelf());
  EXPECT_TRUE(ship->distantEnabled());
  ship->PanelOnOff(options);
  ship->PanelOnOff(main);
  ship->PanelOnOff(main);
  EXPECT_TRUE(options->ActiveSelf());
  EXPECT_FALSE(main->ActiveSelf());
}

}  // namespace
}  // namespace solar
