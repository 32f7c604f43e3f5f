/*
 * Supplies the builders for the object browser's two templates. Each builder assembles an object
 * from a rect, a button dressed by ExplorerStyle and the component that does the work, then has
 * the button's listener pass clicks to that component. Sizes are looked up for phone or desktop
 * when a builder runs, so they must agree with the metrics the browser's lists are laid out with.
 */
#include "scenes/browser_prefabs.h"

#include "platform/app/platform_kind.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_raw_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scenes/explorer_layout.h"
#include "scenes/explorer_style.h"
#include "ship/custom_button.h"
#include "ship/globe_panel.h"

namespace solar {
namespace {

// Between the picture and the tile's edge, reference pixels.
constexpr float kTileInset = 4.0f;

}  // namespace

void BrowserPrefabs::Register() {
  ResourceStore::RegisterPrefab(kGlobeTile, BuildGlobeTile);
  ResourceStore::RegisterPrefab(kOptionButton, BuildOptionButton);
}

SceneObject& BrowserPrefabs::BuildGlobeTile(Scene& scene) {
  const ExplorerLayout::Metrics m = ExplorerLayout::MetricsFor(PlatformKind::IsPhone());
  SceneObject& tile = scene.CreateObject("GlobeTile");
  UiRect& tileRect = tile.AddComponent<UiRect>();
  tileRect.raycastTarget = true;
  // MakeGrid in the browser computes its cell size by the same formula, so change both together.
  // On a desktop the tile is 124 by 152.
  tileRect.sizeDelta = {m.tileWidth, m.tileWidth + m.tileNameHeight};
  UiButton& button = tile.AddComponent<UiButton>();
  // The caption becomes the name under the picture.
  UiText& name = ExplorerStyle::DressButton(scene, button, "", m.tileFontSize);
  name.GetSceneObject().SetName("Name");
  UiRect& nameRect = *name.GetSceneObject().GetComponent<UiRect>();
  nameRect.anchorMin = {0.0f, 0.0f};
  nameRect.anchorMax = {1.0f, 0.0f};
  nameRect.pivot = {0.5f, 0.0f};
  // Anchored across the tile's full width, so the negative width is an inset of kTileInset on each
  // side.
  nameRect.sizeDelta = {-2.0f * kTileInset, m.tileNameHeight};
  nameRect.anchoredPosition = {0.0f, 0.0f};

  SceneObject& picture = scene.CreateObject("Picture", &tile);
  picture.AddComponent<UiRawImage>();
  UiRect& pictureRect = picture.AddComponent<UiRect>();
  pictureRect.anchorMin = {0.0f, 0.0f};
  pictureRect.anchorMax = {1.0f, 1.0f};
  pictureRect.pivot = {0.5f, 1.0f};
  // The picture fills what the name leaves. On a desktop tile that is 116 by 120, hung 4 below the
  // top edge, so its lower edge lies at 28, exactly the top of the name.
  pictureRect.sizeDelta = {-2.0f * kTileInset, -m.tileNameHeight - kTileInset};
  pictureRect.anchoredPosition = {0.0f, -kTileInset};

  GlobePanel& panel = tile.AddComponent<GlobePanel>();
  // Holds a Ref and not the panel's address, so a click does nothing once the panel can no longer
  // be reached.
  button.AddListener([globe = Ref<GlobePanel>(&panel)] {
    if (GlobePanel* selected = globe.Get()) selected->SelectGlobe();
  });
  return tile;
}

SceneObject& BrowserPrefabs::BuildOptionButton(Scene& scene) {
  const ExplorerLayout::Metrics m = ExplorerLayout::MetricsFor(PlatformKind::IsPhone());
  SceneObject& object = scene.CreateObject("OptionButton");
  UiRect& rect = object.AddComponent<UiRect>();
  rect.raycastTarget = true;
  // ExplorerBrowser counts on this height when it sizes the options panel for three rows.
  rect.sizeDelta.y = m.buttonHeight;
  UiButton& button = object.AddComponent<UiButton>();
  ExplorerStyle::DressButton(scene, button, "", m.fontSize);
  CustomButton& option = object.AddComponent<CustomButton>();
  button.AddListener([option = Ref<CustomButton>(&option)] {
    if (CustomButton* clicked = option.Get()) clicked->Click("");
  });
  return object;
}

}  // namespace solar
