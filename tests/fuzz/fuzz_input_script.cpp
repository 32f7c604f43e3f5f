// The scripted input parser on any text, and whatever parses replayed frame by frame into the
// input state: no crash, and the state keeps finite positions and axes.

#include <cmath>
#include <set>
#include <variant>

#include "fuzz_target.h"
#include "platform/core/runtime.h"
#include "platform/input/input_state.h"
#include "platform/input/scripted_input_source.h"
#include "platform/resources/resource_store.h"

namespace {

bool Finite(solar::Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

void CheckState(const solar::InputState& state) {
  using solar::fuzz::Fail;
  if (!Finite(state.PointerPosition())) Fail("pointer position is not finite");
  for (const char* axis : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
    if (!std::isfinite(state.Axis(axis))) Fail(std::string("axis ") + axis + " is not finite");
  }
  for (const solar::Touch& touch : state.Touches()) {
    if (!Finite(touch.position) || !Finite(touch.deltaPosition)) Fail("a touch is not finite");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace solar;
  static ResourceStore store("/nonexistent-solar-store");
  static Runtime runtime(store);
  auto parsed = ScriptedInputSource::Parse(fuzz::AsText(data, size), "fuzz.txt");
  auto* source = std::get_if<ScriptedInputSource>(&parsed);
  if (source == nullptr) {
    const auto& error = std::get<ScriptedInputSource::ParseError>(parsed);
    if (error.message.rfind("fuzz.txt:", 0) != 0) fuzz::Fail("error without its line");
    return 0;
  }
  std::set<uint64_t> frames;
  for (const ScriptedInputEvent& event : source->Events()) frames.insert(event.frame);
  InputState state;
  for (uint64_t frame : frames) {
    state.BeginFrame();
    source->Apply(frame, runtime.GetScene(), state, nullptr);
    CheckState(state);
  }
  // The frames after the last event still finish what was left waiting.
  for (int i = 0; i < 3; ++i) {
    state.BeginFrame();
    CheckState(state);
  }
  return 0;
}
