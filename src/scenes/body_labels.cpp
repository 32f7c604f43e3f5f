#include "scenes/body_labels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "bodies/planet_handler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "scenes/screen_projector.h"
#include "scenes/screen_rect_grid.h"
#include "ship/ship_interface.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

// Room between a body's edge and its name, and round a name, pixels per label height.
constexpr float kGap = 0.3f;
// The label colour: soft white, a little see-through so it does not outshine the bodies.
constexpr Color kLabelColour{0.75f, 0.8f, 0.9f, 0.9f};

// The side of the cells the room taken is kept in, pixels: about a short name's width.
constexpr float kGridCell = 64.0f;

// As a view, the category compares by length before any letter.
bool Labelled(std::string_view category) {
  return category == "Star" || category == "Planet" || category == "Moon";
}

}  // namespace

std::vector<BodyLabels::Placed> BodyLabels::Arrange(std::vector<Candidate> candidates,
                                                    float textHeight, float charWidth, Vec2 screen,
                                                    const std::vector<ScreenRect>& blocked) {
  // Larger bodies first, ties in the order given; the candidates stay where they are (each
  // holds its name), only their order is sorted.
  std::vector<uint32_t> order(candidates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&candidates](uint32_t a, uint32_t b) {
    return candidates[a].size > candidates[b].size;
  });
  std::vector<Placed> placed;
  // Bodies' own discs are room taken too, so that a name never covers another body.
  // A moon that the screen shows on top of its planet is part of the planet's look: it gets no
  // name and takes no room.
  auto clearOfPlanet = [textHeight](const Candidate& c) {
    const float dx = c.at.x - c.planetAt.x, dy = c.at.y - c.planetAt.y;
    return !c.moon || std::sqrt(dx * dx + dy * dy) >= kMoonClearance * textHeight;
  };
  ScreenRectGrid taken(screen, kGridCell);
  for (const ScreenRect& rect : blocked) taken.Add(rect);
  for (const uint32_t index : order) {
    const Candidate& c = candidates[index];
    if (!clearOfPlanet(c)) continue;
    const float r = std::max(c.pixelRadius, 1.0f);
    taken.Add({c.at.x - r, c.at.y - r, 2.0f * r, 2.0f * r});
  }
  ScreenRectGrid placedRoom(screen, kGridCell);
  const float gap = kGap * textHeight;
  for (const uint32_t index : order) {
    const Candidate& c = candidates[index];
    if (c.pixelRadius > kLargestLabelledRadius || !clearOfPlanet(c)) continue;
    // One character to spare, so that the text never wraps.
    const float width = charWidth * static_cast<float>(c.name.size() + 1);
    const float middle = c.at.y - 0.5f * textHeight;
    const float offset = std::max(c.pixelRadius, 1.0f) + gap;
    const float centred = c.at.x - 0.5f * width;
    const Vec2 corners[] = {{c.at.x + offset, middle},
                            {c.at.x - offset - width, middle},
                            {centred, c.at.y + offset},
                            {centred, c.at.y - offset - textHeight}};
    for (const Vec2 corner : corners) {
      const float x = corner.x;
      const float y = corner.y;
      const ScreenRect rect{x, y, width, textHeight};
      if (x < 0.0f || y < 0.0f || x + width > screen.x || y + textHeight > screen.y) continue;
      const ScreenRect padded{x - gap, y, width + 2.0f * gap, textHeight};
      if (placedRoom.Overlaps(padded) || taken.Overlaps(rect)) continue;
      placed.push_back({c.name, rect});
      placedRoom.Add(rect);
      break;
    }
  }
  return placed;
}

void BodyLabels::LateUpdate() {
  for (const Ref<UiButton>& last : shown_) {
    if (UiButton* button = last.Get()) button->GetSceneObject().SetActive(false);
  }
  shown_.clear();
  const Camera* camera = Camera::Main(GetScene());
  SceneObject* canvasObject = canvas.Get();
  Canvas* uiCanvas = canvasObject != nullptr ? canvasObject->GetComponent<Canvas>() : nullptr;
  if (!shown || camera == nullptr || uiCanvas == nullptr || !system || !system->Targets) return;

  const float scale = std::max(uiCanvas->ScaleFactor(), 1e-3f);
  const float textHeight = fontSize * 1.3f * scale;
  // DejaVu Sans averages about 0.6 em per character.
  const float charWidth = fontSize * 0.62f * scale;
  const Vec2 screen(static_cast<float>(camera->PixelWidth()),
                    static_cast<float>(camera->PixelHeight()));
  std::vector<ScreenRect> blocked;
  for (const Ref<UiRect>& control : avoid) {
    if (const UiRect* rect = control.Get();
        rect != nullptr && rect->GetSceneObject().ActiveInHierarchy())
      blocked.push_back(rect->ScreenRectangle());
  }
  textHeight_ = textHeight;
  for (const Placed& p : Arrange(Candidates(*camera), textHeight, charWidth, screen, blocked)) {
    SceneObject* body = system->FindTarget(p.name);
    if (body == nullptr) continue;
    Label& label = LabelFor(p.name, *body);
    UiButton* button = label.button.Get();
    if (button == nullptr) continue;
    UiRect& rect = *button->GetSceneObject().GetComponent<UiRect>();
    rect.anchoredPosition = {p.rect.x / scale, (p.rect.y + 0.5f * p.rect.height) / scale};
    rect.sizeDelta = {p.rect.width / scale, p.rect.height / scale};
    label.text->fontSize = fontSize;
    button->GetSceneObject().SetActive(true);
    shown_.emplace_back(*button);
  }
}

std::vector<BodyLabels::Candidate> BodyLabels::Candidates(const Camera& camera) {
  std::vector<Candidate> candidates;
  const ScreenProjector view(camera);
  const Vec3 eye = view.Eye();
  const float width = static_cast<float>(camera.PixelWidth());
  const float height = static_cast<float>(camera.PixelHeight());
  ReadEntries();
  ChooseEntries(view, textHeight_);
  // Room for every body the screen could show, so that a frame of thousands grows it once.
  candidates.reserve(std::min(chosen_.size(), lastCandidates_ + lastCandidates_ / 4 + 16));
  for (size_t k = 0; k < chosen_.size(); ++k) {
    const size_t i = chosen_[k];
    bodies_.Prefetch(chosen_, k);
    PlanetHandler* body = bodies_.Body(i);
    if (body == nullptr || !Labelled(body->Category)) continue;
    const SceneObject* object = &body->GetSceneObject();
    if (!object->ActiveInHierarchy()) continue;
    const Vec3 position = object->GetTransform().Position();
    const Vec3 screen = view.ScreenPoint(position);
    const float distance = (position - eye).Length();
    if (screen.z <= camera.nearClip || distance <= 0.0f) continue;
    const float pixelRadius = view.Pixels(0.5f * object->GetTransform().Size(), distance);
    // A body whose disc is wholly off the screen neither gets a name nor takes room from one.
    const float reach = std::max(pixelRadius, 1.0f);
    if (screen.x + reach < 0.0f || screen.y + reach < 0.0f || screen.x - reach > width ||
        screen.y - reach > height) {
      continue;
    }
    Candidate c;
    c.name = bodies_.Name(i);
    c.at = {screen.x, screen.y};
    c.pixelRadius = pixelRadius;
    c.size = body->Radius;
    // Only a moon needs its planet, which is found on the planet's object.
    PlanetHandler* planet = std::string_view(body->Category) == "Moon" && body->Parent
                                ? body->Parent->GetComponent<PlanetHandler>()
                                : nullptr;
    c.moon = planet != nullptr;
    if (c.moon) {
      const Vec3 planetScreen = view.ScreenPoint(planet->GetTransform().Position());
      // A planet behind the camera is no reason to hide its moon's name.
      c.planetAt =
          planetScreen.z > 0.0f ? Vec2(planetScreen.x, planetScreen.y) : Vec2(-1e9f, -1e9f);
    }
    candidates.push_back(std::move(c));
  }
  lastCandidates_ = candidates.size();
  return candidates;
}

void BodyLabels::ReadEntries() {
  const size_t known = entries_.size();
  const bool anew = bodies_.Follow(*system);
  const bool rescaled = static_cast<int32_t>(system->SystemMode) != readMode_ ||
                        system->DistantCustomMultiplier != readMultiplier_;
  readMode_ = static_cast<int32_t>(system->SystemMode);
  readMultiplier_ = system->DistantCustomMultiplier;
  if (anew || rescaled) {
    entries_.assign(bodies_.Size(), {});
    groups_.clear();
    groupOf_.clear();
    loose_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) ReadEntry(i);
    return;
  }
  entries_.resize(bodies_.Size());
  for (size_t i = known; i < entries_.size(); ++i) ReadEntry(i);
  // The rest a share a frame, round the registry: what a reset or an edit changes in a body
  // counts within kFramesPerReading frames, and at once in a system of a few hundred bodies.
  const size_t count = entries_.size();
  const size_t share =
      count == 0 ? 0 : std::min(count, std::max(kLeastReadPerFrame, count / kFramesPerReading));
  for (size_t k = 0; k < share; ++k) {
    if (nextRead_ >= count) nextRead_ = 0;
    bodies_.Prefetch(nextRead_);
    ReadEntry(nextRead_++);
  }
}

void BodyLabels::ReadEntry(size_t i) {
  PlanetHandler* body = bodies_.Body(i);
  // Bodies never labelled are in no list; a change of category is read like any other.
  const bool labelled = body != nullptr && Labelled(body->Category);
  SceneObject* parent = labelled ? body->Parent.Get() : nullptr;
  Entry now;
  if (parent != nullptr) {
    now.moon = std::string_view(body->Category) == "Moon" &&
               parent->GetComponent<PlanetHandler>() != nullptr;
    // Where the motion puts the body from its parent, and its disc about that; a body the sky
    // model moves, or that does not move at all, may stand anywhere.
    now.bounded = body->SkyOrbit.empty() && body->AnimationEnabled;
    now.reach = (body->Direction.Normalized() * body->CurrentDistant()).Length() +
                0.5f * body->GetSceneObject().GetTransform().Size();
  }
  Entry& entry = entries_[i];
  const bool loose = labelled && parent == nullptr;
  const bool wasLoose =
      entry.group == kNoGroup && std::binary_search(loose_.begin(), loose_.end(), i);
  if (parent != nullptr && entry.group != kNoGroup && groups_[entry.group].centre.Get() == parent &&
      entry.moon == now.moon && entry.bounded == now.bounded && entry.reach == now.reach)
    return;
  if (parent == nullptr && entry.group == kNoGroup && loose == wasLoose) return;
  LeaveGroup(i);
  if (loose) {
    loose_.insert(std::lower_bound(loose_.begin(), loose_.end(), i), i);
    return;
  }
  if (parent == nullptr) return;
  auto [place, added] = groupOf_.try_emplace(parent, groups_.size());
  if (added) groups_.push_back({Ref<SceneObject>(*parent), {}, 0, 0, 0.0f});
  Group& group = groups_[place->second];
  now.group = place->second;
  entry = now;
  group.members.insert(std::lower_bound(group.members.begin(), group.members.end(), i), i);
  if (!entry.bounded) ++group.unbounded;
  if (!entry.moon) ++group.notMoons;
  group.reach = std::max(group.reach, entry.reach);
}

void BodyLabels::LeaveGroup(size_t i) {
  Entry& entry = entries_[i];
  if (entry.group == kNoGroup) {
    auto found = std::lower_bound(loose_.begin(), loose_.end(), i);
    if (found != loose_.end() && *found == i) loose_.erase(found);
    return;
  }
  Group& group = groups_[entry.group];
  auto found = std::lower_bound(group.members.begin(), group.members.end(), i);
  if (found != group.members.end() && *found == i) group.members.erase(found);
  if (!entry.bounded) --group.unbounded;
  if (!entry.moon) --group.notMoons;
  // The farthest reach of those that stay.
  group.reach = 0.0f;
  for (const size_t member : group.members)
    group.reach = std::max(group.reach, entries_[member].reach);
  entry = Entry{};
}

bool BodyLabels::PassOver(const Group& group, const ScreenProjector& view, float textHeight) const {
  const SceneObject* parent = group.centre.Get();
  if (parent == nullptr || group.unbounded > 0 || !system->AnimationEnabled) return false;
  const Vec3 centre = parent->GetTransform().Position();
  // Two pixels to spare about the sphere: a disc smaller than a pixel counts as one.
  const float pixel = 1.0f / view.Pixels(1.0f, (centre - view.Eye()).Length() + group.reach);
  if (!view.SphereInView(centre, group.reach + 2.0f * pixel)) return true;
  // Moons drawn over their planet are part of its look: no name, and no room taken. Half the
  // distance that names a moon, to spare.
  return group.notMoons == 0 &&
         view.MostScreenOffset(centre, group.reach) < 0.5f * kMoonClearance * textHeight;
}

void BodyLabels::ChooseEntries(const ScreenProjector& view, float textHeight) {
  chosen_ = loose_;
  for (const Group& group : groups_) {
    if (group.members.empty() || PassOver(group, view, textHeight)) continue;
    chosen_.insert(chosen_.end(), group.members.begin(), group.members.end());
  }
  // In the registry's order, as every body was looked at before: among bodies of one size, the
  // first listed wins the room.
  std::sort(chosen_.begin(), chosen_.end());
}

// The caller must have checked canvas, which is dereferenced here. The returned reference stays
// valid when other labels are added, as map entries do not move.
BodyLabels::Label& BodyLabels::LabelFor(const std::string& name, SceneObject& body) {
  Label& label = labels_[name];
  if (label.button) return label;
  UiButton& button = UiButton::Create(GetScene(), *canvas, "Label " + name);
  UiRect& rect = *button.GetSceneObject().GetComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
  rect.pivot = {0.0f, 0.5f};
  SceneObject& textObject = GetScene().CreateObject("Text", &button.GetSceneObject());
  textObject.AddComponent<UiRect>().Stretch();
  UiText& text = textObject.AddComponent<UiText>();
  text.alignment = UiText::Alignment::Left;
  text.color = kLabelColour;
  text.SetText(name);
  // The listener keeps its own copies, taken when the label is made. Changing ship later does not
  // reach labels that already exist.
  Ref<ShipInterface> flier = ship;
  Ref<SceneObject> target(body);
  button.AddListener([flier, target] {
    if (ShipInterface* s = flier.Get(); s != nullptr && target) s->FlyTo(target.Get());
  });
  label.button = &button;
  label.text = &text;
  return label;
}

}  // namespace solar
