/*
 * Prints a system's current state as key=value text, read straight from the live scene objects.
 * Numbers with a fraction go through Number and points through Position, so they look the same on
 * each kind of line.
 */
#include "app/state_report.h"

#include "bodies/planet_handler.h"
#include "foundation/value_text.h"
#include "platform/core/time.h"
#include "ship/ship_interface.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

// Negative zero also equals 0.0f, so it prints as "0" and never with a sign.
std::string Number(float value) {
  return value == 0.0f ? "0" : FormatFloat(value);
}

std::string Position(Vec3 p) {
  return Number(p.x) + "," + Number(p.y) + "," + Number(p.z);
}

}  // namespace

void StateReport::Print(SolarSystemHandler& system, std::ostream& out, const ShipInterface* ship) {
  for (const auto& [name, object] : *system.Targets) {
    // An entry whose object is gone gets no line.
    if (!object) continue;
    const PlanetHandler* body = object->GetComponent<PlanetHandler>();
    // An object without a PlanetHandler is still listed, with an empty parent and no level.
    const std::string parent = body != nullptr ? body->ParentName : "";
    const Transform& transform = object->GetTransform();
    out << "body " << name << " parent=" << parent << " pos=" << Position(transform.Position())
        << " size=" << Number(transform.Size());
    if (body != nullptr) out << " level=" << static_cast<int>(body->ResulutionType);
    out << '\n';
  }
  if (ship != nullptr) {
    // With nothing targeted, the line reads "target=" followed by a space.
    const SceneObject* target = ship->targetPlanetObject();
    out << "ship target=" << (target != nullptr ? target->Name() : "")
        << " pos=" << Position(ship->GetTransform().Position())
        << " zoom=" << Number(ship->Distant()) << " free=" << (ship->freeMove ? 1 : 0) << '\n';
  }
  const bool smart = system.SystemMode == SolarSystemHandler::SystemModes::Smart;
  out << "system mode=" << (smart ? "Smart" : "Realistic")
      << " time=" << Number(system.TimeCustomMultiplier) << " bodies=" << system.Targets->Size()
      << " frame=" << Time::FrameCount() << '\n';
}

}  // namespace solar
