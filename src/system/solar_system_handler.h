#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/object_handler.h"
#include "platform/app/file_system.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/ui/ui_text.h"
#include "sky/sky_model.h"
#include "system/ordered_map.h"
#include "system/sky_clock.h"

namespace solar {

class PlanetHandler;

// Body name → the body's scene object, in registration order.
using TargetMap = OrderedMap<Ref<SceneObject>>;
// Parent body's name → its children's scene objects, nearest orbit first.
using ParentMap = OrderedMap<std::vector<Ref<SceneObject>>>;

// The behaviour on the system's root object. It loads the system description in frame slices,
// writes the system out as text, keeps the registry of bodies by name and the index of children
// by parent, and resets every body in batches. Other parts ask it for work by setting its
// request flags; it acts on them in its next Update and clears them.
class SolarSystemHandler final : public ObjectHandler {
 public:
  enum class SystemModes : int32_t { Realistic = 0, Smart = 1 };
  enum class GetCustomDataType : int32_t { Distant = 0, Radius = 1 };

  // Settings of the scene.
  bool AnimationEnabled = false;
  bool AutoGenerateByFile = false;
  std::string FileName = "SolarSystemData.txt";
  Ref<UiText> TextObject;

  // Requests.
  bool GenerateByFile = false;
  bool GenerateByFileAdditive = false;
  bool GenerateToFile = false;
  bool ResetAll = false;
  bool RecalcMinMax = false;

  // Scale settings and the extremes found by the last Smart computation (-1: none).
  SystemModes SystemMode = SystemModes::Realistic;
  float DistantCustomMultiplier = 1.0f;
  float TimeCustomMultiplier = 1.0f;
  float DistantRange = 1000.0f;
  float DiameterRange = 100.0f;
  float SqrtMulDistant = 2.0f;
  float SqrtMulRadius = 1.0f;
  float MaxDistant = -1.0f;
  float MinDistant = -1.0f;
  float MaxDiameter = -1.0f;
  float MinDiameter = -1.0f;

  // The registry and the children index. A rebuild puts new maps in place; whoever holds the
  // old ones keeps the old contents.
  std::shared_ptr<TargetMap> Targets = std::make_shared<TargetMap>();
  std::shared_ptr<ParentMap> Parents = std::make_shared<ParentMap>();
  // Increased by every full rebuild and every AddTargetObject.
  int32_t TargetsChanged = -1;

  // The date the system stands at. While the animation runs, each Update (before the bodies'
  // own, the root being older than its bodies) moves it by the frame's time times the time
  // factor, backwards when the clock says so.
  SkyClock Clock;
  // The sky at the clock's date, for the bodies whose records carry a theory.
  SkyModel Sky;
  // The sky model moved to the clock's date (cheap when it stands there already).
  SkyModel& SkyNow() {
    Sky.SetUtc(Clock.Utc());
    return Sky;
  }
  // The signed part of this frame's time the clock ran: 1 forwards, -1 backwards, 0 standing at
  // the end it runs towards, and between when it reached that end during the frame. The bodies
  // that move by their own periods scale their frame's step by it, so they follow the date.
  float ClockShare() const { return clockShare; }

  void Start() override;
  void Update() override;

  // The loading task: reads "SolarSystemData" and creates its bodies, ten records a frame.
  Task GeneratePlanets(std::string unused);
  // Runs the loading task to its end, waits one more frame. Removes nothing.
  Task DestroyAllObject(SceneObject* unused);
  // Appends every active body's record to the file; says whether it was written.
  FileWriteResult GenerateFile(const std::string& fileName);
  // The record text of every body, each followed by an empty line (what GenerateFile adds).
  std::string DumpText();
  // Shows a progress message on TextObject, when there is one.
  void LogOut(std::string_view text);

  // Rebuilds the registry and the children index from the bodies under the root.
  void RefreshTargetObjects();
  // Registers an object under its name without touching the children index.
  void AddTargetObject(SceneObject& object);
  // The registered body of that name, or null.
  SceneObject* FindTarget(std::string_view name) const;

  float DistantMultiplier() const { return DistantCustomMultiplier; }
  float TimeMultiplier() const { return TimeCustomMultiplier; }

  // A body's current radius or distance plus those of the bodies below it that name it as
  // their parent.
  float GetCustomData(std::string_view name, GetCustomDataType kind, SystemModes mode);

 private:
  void RefreshTargetAdd(SceneObject& object);
  void RefreshTargetFinish();
  void RefreshParentsObjects();
  // Whether the registry lists exactly what a full rebuild from these bodies (in hierarchy
  // order) would list, in the same order.
  static bool RegistryMatches(const TargetMap& targets, const std::vector<PlanetHandler*>& bodies);
  // Adds the body to its parent's list; where that list stands in parents, or parents.Size()
  // for a body in no list.
  size_t AddToParents(ParentMap& parents, SceneObject& object, PlanetHandler& body);
  // The reset task: every registered body rebuilds itself, ten a frame.
  Task ResetAllObject();
  // Starts the reset task, or lets the request join the last one: a reset started in this frame
  // over the registry in place covers it, even if it has ended; one still running from an
  // earlier frame goes back to the first body of the registry now in place, so that every body
  // is reset after the request.
  void RequestReset();
  std::pair<Ref<SceneObject>, Ref<PlanetHandler>> CreateRecord();

  // The bodies the distance pass has laid out so far, and room for the children lists it
  // reads, one level of the walk each.
  struct LayoutWalk {
    std::unordered_set<const PlanetHandler*> visited;
    std::vector<std::vector<PlanetHandler*>> levels;
    size_t depth = 0;
  };
  void RecalculateCustomData();
  // Gives each ring system and cloud layer its planet's compressed radius times their real
  // ratio.
  static void KeepLayersInProportion(const std::vector<PlanetHandler*>& bodies);
  // Lays out the children of the body registered under name; known, when given, is a body the
  // caller holds that may be that one.
  float RecursGetDistant(const std::string& name, LayoutWalk& walk, PlanetHandler* known = nullptr);
  // Where the layout of a body's children starts: its compressed radius, or the outer edge of
  // its rings or cloud layer when those reach further and lie inside its nearest child's orbit.
  // Children are nearest first; those gone are left out.
  static float LayoutStart(const PlanetHandler& parent,
                           const std::vector<PlanetHandler*>& children);
  float sqrt3radius(float value) const;
  float sqrt3distant(float value) const;
  // Moves the clock by this frame's share; says so once when it reaches an end of its range.
  void AdvanceClock();

  int32_t yieldCount = 0;
  // The clock's end has been told since it last stood inside its range.
  bool clockEndTold = false;
  float clockShare = 1.0f;
  int32_t yieldCountStart = 0;

  // The reset that runs, shared with its task so that either may end first.
  struct ResetRun {
    uint64_t startFrame = 0;
    std::shared_ptr<TargetMap> targets;
    bool restart = false;
    bool ended = false;
  };
  std::shared_ptr<ResetRun> resetRun_;
  // The children's distances a full rebuild read, beside each list of the new Parents, for
  // the sort at its end.
  std::vector<std::vector<float>> rebuildDistances_;
};

}  // namespace solar
