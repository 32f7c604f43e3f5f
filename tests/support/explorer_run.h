#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/render/null/null_backend.h"
#include "platform/resources/resource_store.h"

namespace solar {
class ShipInterface;
class SolarSystemHandler;
}  // namespace solar

namespace solar::testing {

// The explorer's own scene on a system description, stepped without a window: optionally
// drawn by the null back end. For the tests, the fuzz targets and the soak run that ask what
// any description does to the program over many frames. Needs no test framework.
class ExplorerRun {
 public:
  // resources: a store folder (it may be empty); description: the file served as
  // "SolarSystemData".
  ExplorerRun(const std::filesystem::path& resources, const std::filesystem::path& description,
              bool draw);
  ~ExplorerRun();
  ExplorerRun(const ExplorerRun&) = delete;
  ExplorerRun& operator=(const ExplorerRun&) = delete;

  void Step(int frames, float dt = 1.0f / 60.0f);
  // Sets the interface aside (the canvas, the orbit lines and labels, the pointer's ray casts)
  // or brings it back, for runs that ask what a load does to the bodies and look at the
  // interface only once the load has ended.
  void SetInterfaceShown(bool shown);
  // Moves the time slider to its top, as a person in a hurry does.
  void TopTimeFactor();

  Runtime& GetRuntime() { return *runtime_; }
  SolarSystemHandler* System() const { return system_; }
  // The ship the scene was built with, or null once it is gone.
  ShipInterface* Ship() const;

  // "NAME position|rotation|size" of the first object of the scene whose transform holds
  // something that is not a finite number; empty when there is none.
  std::string FirstNonFinite() const;
  // "NAME distance D, orbit R" for the first orbiting body (asteroids aside) that is not at
  // its drawn distance from what it orbits, within the relative tolerance; empty when every
  // body is on its orbit. Distances are taken between the unrounded world places, wherever
  // the system's shift has put the bodies.
  std::string FirstOffItsOrbit(double tolerance) const;

 private:
  ResourceStore resources_;
  std::unique_ptr<Runtime> runtime_;
  NullBackend backend_;
  SolarSystemHandler* system_ = nullptr;
  // Found once, while the scene is small: a search of a loaded system visits every body.
  Ref<ShipInterface> ship_;
};

}  // namespace solar::testing
