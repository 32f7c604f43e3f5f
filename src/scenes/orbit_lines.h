#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bodies/planet_handler.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "scenes/registry_bodies.h"
#include "sky/orbit_ellipse.h"

namespace solar {

class LineRenderer;
class ScreenProjector;
class SolarSystemHandler;

// Draws the path of every orbiting planet and moon as a thin, faint line in its category's
// colour about its parent's current place, in whatever scale the system shows. A body the sky
// model moves is drawn along its osculating ellipse at the system's date, placed as the body
// is (so it sits on its line in either scale); the others along the circle of their Period. The
// line is brightest just behind the body and fades round the orbit, and fades out at the body
// itself so as not to cross it. An orbit too small on the screen to tell from its parent, or wholly
// out of the view, is left out, and one small on the screen is traced with fewer segments. Which
// orbits show is decided from each parent's place and the orbits' reach about it, never from the
// bodies' own places, and a circle whose body has not moved on the screen is not traced again: a
// frame costs what the screen shows, however many bodies the system holds.
class OrbitLines final : public Behaviour {
 public:
  Ref<SolarSystemHandler> system;
  // Off: no line is drawn (the "Orbits" button).
  bool shown = true;

  // Segments of an orbit large on the screen, and the fewer that smaller ones take: the fewest
  // of these whose segments stay within kPixelsPerSegment on the screen.
  static constexpr int kSegments = 180;
  static constexpr std::array<int, 4> kSegmentSteps = {24, 48, 96, kSegments};
  static constexpr float kPixelsPerSegment = 8.0f;
  // An orbit whose radius on the screen is below this many pixels is not drawn.
  static constexpr float kLeastPixelRadius = 6.0f;

  // Runs after the bodies have moved and the ship has placed the camera.
  void LateUpdate() override;

  // Planets (dwarf planets among them) and moons that go round a parent at a distance.
  static bool HasOrbitLine(const PlanetHandler& body);
  // Linear colour of a category's lines; alpha is the brightest opacity.
  static Color ColourOf(const std::string& category);
  // Opacity along the path, from the body (0) back round to the body (1), 0 to 1.
  static float Fade(float along);
  // Segments for an orbit of this radius on the screen, pixels.
  static int SegmentsFor(float pixelRadius);
  // A sky body's ellipse is worked out again once the date has moved by this part of its
  // period: within it the body leaves the ellipse by far less than a pixel's worth of its orbit.
  static constexpr double kPartOfPeriodPerEllipse = 1.0 / 64.0;

 private:
  // A sky body's ellipse and the date (UTC) and theory it was worked out for.
  struct SkyPath {
    double utc = 0.0;
    std::string theory;
    OrbitEllipse ellipse;
  };
  // What a circle was last traced from: the same again gives the same points.
  struct Traced {
    int segments = 0;
    Vec3 offset;
    Vec3 axis;
    bool backwards = false;
  };
  // Beside each body: its line once it has shown, its ellipse once it has one, and where it
  // stands among the orbits about its parent as last read.
  struct Entry {
    Ref<LineRenderer> line;
    std::optional<SkyPath> path;
    std::optional<Traced> traced;
    // The orbit's group (its parent's); kNoGroup for a body without a line.
    size_t group = kNoGroup;
    // Farthest from the parent the body goes, length units: its distance on the circle.
    float reach = 0.0f;
    // Moved by the sky model: its reach is known only from its ellipse.
    bool sky = false;
  };
  static constexpr size_t kNoGroup = SIZE_MAX;
  // The orbits about one parent, farthest first: where one is too small or out of the view,
  // so are all that follow, since their spheres about the same centre lie inside its own.
  struct Orbit {
    float reach = 0.0f;
    size_t entry = 0;
  };
  struct Group {
    Ref<SceneObject> centre;
    std::vector<Orbit> orbits;
  };
  // Every frame this many entries at least are read again (a rebuild or a change of scale
  // reads them all), and no entry waits more than kFramesPerReading frames to be read again.
  static constexpr size_t kLeastReadPerFrame = 256;
  static constexpr size_t kFramesPerReading = 32;
  // A circle traced for a body that has moved less than this since, pixels, is drawn again as
  // it was.
  static constexpr float kRetracePixels = 0.25f;

  // Follows the registry; the lines made so far stay with their bodies.
  void FollowRegistry(const SolarSystemHandler& root);
  // Reads whether the body of entry i has a line, about which parent and how far out, and
  // moves it among the groups when that changed.
  void ReadEntry(size_t i);
  void LeaveGroup(size_t i);
  void JoinGroup(size_t i, SceneObject& parent);
  // Reads all entries when the scale changed, and a share of them otherwise.
  void ReadEntries(const SolarSystemHandler& root);
  // The entries whose orbits may show, in the registry's order.
  void ChooseCandidates(const ScreenProjector* view);
  // Draws the circle of a body the sky model does not move; false when it does not show.
  bool ShowCircle(PlanetHandler& body, size_t i, const ScreenProjector* view);
  // Whether a circle traced as last was would come out as now within kRetracePixels.
  static bool SameCircle(const Traced& last, const Traced& now, Vec3 centre, float reach,
                         const ScreenProjector& view);
  bool ShowSkyPath(PlanetHandler& body, SolarSystemHandler& root, size_t i,
                   const ScreenProjector* view);
  LineRenderer& LineFor(size_t entry);
  // The sky body's ellipse at the root's date, worked out again when the date has moved on; none
  // for a body the sky model does not move.
  const OrbitEllipse* SkyEllipse(PlanetHandler& body, SolarSystemHandler& root, Entry& entry);
  // The segments to trace the orbit with; 0 for an orbit that does not show. radius is the
  // orbit's farthest reach from centre, its parent's centre.
  static int SegmentsToShow(Vec3 centre, float radius, const ScreenProjector* view);
  void Trace(const PlanetHandler& body, LineRenderer& line, int segments, const Traced& from) const;
  // Along the ellipse from the body back round the way it came, placed as the body is placed.
  static void TraceSky(PlanetHandler& body, const OrbitEllipse& ellipse,
                       const PlanetHandler::SkyScale& scale, LineRenderer& line, int segments);

  RegistryBodies bodies_;
  std::vector<Entry> entries_;
  std::vector<Group> groups_;
  std::unordered_map<const SceneObject*, size_t> groupOf_;
  // Entries of sky bodies with a line: visited one by one.
  std::vector<size_t> skyEntries_;
  std::vector<size_t> candidates_;
  size_t nextRead_ = 0;
  // The scale the entries were last read at.
  SolarSystemHandler::SystemModes readMode_ = SolarSystemHandler::SystemModes::Realistic;
  float readMultiplier_ = 0.0f;
  // The lines drawn last frame, switched off before this frame's are chosen.
  std::vector<Ref<LineRenderer>> drawn_;
};

}  // namespace solar
