#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/vec2.h"
#include "platform/ui/ui_rect.h"
#include "scenes/registry_bodies.h"

namespace solar {

class Camera;
class ScreenProjector;
class PlanetHandler;
class ShipInterface;
class SolarSystemHandler;
class UiButton;
class UiText;

// Names beside the bodies that the screen shows as dots or small discs. Labels never overlap:
// the larger body wins the room. A moon is named only once it stands clear of its planet. A
// click on a name flies the ship there, as a click on the body does.
class BodyLabels final : public Behaviour {
 public:
  Ref<SolarSystemHandler> system;
  Ref<ShipInterface> ship;
  // The canvas the labels go on.
  Ref<SceneObject> canvas;
  // Reference pixels.
  float fontSize = 15.0f;
  // Off: no label shows (the "Labels" button).
  bool shown = true;
  // Controls that labels keep clear of.
  std::vector<Ref<UiRect>> avoid;

  // A body drawn larger than this radius on the screen, pixels, needs no name beside it.
  static constexpr float kLargestLabelledRadius = 28.0f;
  // How far a moon must stand from its planet on the screen to be named, in label heights.
  static constexpr float kMoonClearance = 2.0f;

  // One body as the screen shows it, pixels with the origin at the bottom left.
  struct Candidate {
    std::string name;
    Vec2 at;
    float pixelRadius = 0.0f;
    // The body's real radius: the larger body wins.
    float size = 0.0f;
    bool moon = false;
    Vec2 planetAt;
  };
  struct Placed {
    std::string name;
    ScreenRect rect;
  };
  // The labels to show, larger bodies first: right of the body, or else left of it, above it
  // or below it; none when no side is free, off the screen, or for a moon too close to its
  // planet, or where it would cover a blocked rectangle (the controls). textHeight and
  // charWidth are in pixels.
  static std::vector<Placed> Arrange(std::vector<Candidate> candidates, float textHeight,
                                     float charWidth, Vec2 screen,
                                     const std::vector<ScreenRect>& blocked = {});

  // Runs after the bodies have moved and the ship has placed the camera.
  void LateUpdate() override;

 private:
  struct Label {
    Ref<UiButton> button;
    Ref<UiText> text;
  };
  // Bodies are read in groups by the body they go round: a group whose every member is out of
  // the view, or whose moons all stand too close to their planet on the screen to be named, is
  // passed over whole. What each entry's group is and how far its members reach is read again
  // a share a frame (all of it on a rebuild or a change of scale).
  struct Entry {
    size_t group = kNoGroup;
    // Farthest from the parent the body's disc reaches: its distance plus its radius.
    float reach = 0.0f;
    bool moon = false;
    bool bounded = true;
  };
  static constexpr size_t kNoGroup = SIZE_MAX;
  struct Group {
    Ref<SceneObject> centre;
    std::vector<size_t> members;
    // How many members the sky model moves (their distances are known only from it) and how
    // many are not moons of the centre: either keeps the group from being passed over as one.
    size_t unbounded = 0;
    size_t notMoons = 0;
    // The farthest reach of any member.
    float reach = 0.0f;
  };
  static constexpr size_t kLeastReadPerFrame = 256;
  static constexpr size_t kFramesPerReading = 32;

  std::vector<Candidate> Candidates(const Camera& camera);
  // The entries to look at this frame, in the registry's order.
  void ChooseEntries(const ScreenProjector& view, float textHeight);
  void ReadEntries();
  void ReadEntry(size_t i);
  void LeaveGroup(size_t i);
  // Whether no member of the group can be a candidate, or none can be named or take room.
  bool PassOver(const Group& group, const ScreenProjector& view, float textHeight) const;
  Label& LabelFor(const std::string& name, SceneObject& body);

  std::map<std::string, Label> labels_;
  RegistryBodies bodies_;
  // The labels shown last frame, put away before this frame's are chosen.
  std::vector<Ref<UiButton>> shown_;
  // How many bodies were candidates last frame: about as many will be in this one.
  size_t lastCandidates_ = 0;
  std::vector<Entry> entries_;
  std::vector<Group> groups_;
  std::unordered_map<const SceneObject*, size_t> groupOf_;
  // Entries that go round no body: looked at one by one.
  std::vector<size_t> loose_;
  std::vector<size_t> chosen_;
  size_t nextRead_ = 0;
  int32_t readMode_ = -1;
  float readMultiplier_ = 0.0f;
  float textHeight_ = 0.0f;
};

}  // namespace solar
