/*
 * Sets up a whole runtime on a temporary resource folder and drives it frame by frame. The
 * constructor puts shared state such as object settings, platform kind, random seed, screen and
 * input to known values, so a test does not depend on the one before. A test hands in a
 * description or an input script, adds a root, steps frames and looks up the progress messages by
 * frame number.
 */
#include "support/test_world.h"

#include <gtest/gtest.h>
#include "foundation/object_handler.h"

#include <variant>

#include "platform/app/platform_kind.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_text_finder.h"
#include "system/solar_system_handler.h"

namespace solar::testing {

TestWorld::TestWorld() {
  ObjectHandler::ResetSharedSettings();
  PlatformKind::SetPhone(false);
  Random::Seed(20261222);
  resources_ = std::make_unique<ResourceStore>(dir_.Path());
  runtime_ = std::make_unique<Runtime>(*resources_);
  // The runtime is built on the store and the store reports to the runtime's diagnostics, so this
  // link can only be made once both exist.
  resources_->SetDiagnostics(&runtime_->GetDiagnostics());
  Screen::Set(1280, 720);
  Input::Reset();
  ScriptedInputSource::Install(ScriptedInputSource(), *runtime_);
}

void TestWorld::SetInput(const std::string& script) {
  auto parsed = ScriptedInputSource::Parse(script, "script");
  if (auto* error = std::get_if<ScriptedInputSource::ParseError>(&parsed)) {
    ADD_FAILURE() << error->message;
    return;
  }
  ScriptedInputSource source = std::get<ScriptedInputSource>(std::move(parsed));
  source.SetTextLocator(UiTextFinder::CentreOf);
  ScriptedInputSource::Install(std::move(source), *runtime_);
}

TestWorld::~TestWorld() {
  // Members would be destroyed only after this body, so the runtime is ended by hand to be gone
  // before the shared state is reset.
  runtime_.reset();
  ObjectHandler::ResetSharedSettings();
  Input::Reset();
}

void TestWorld::SetSystemData(const std::string& text) {
  resources_->OverrideText("SolarSystemData", dir_.Write("system.txt", text));
}

SolarSystemHandler& TestWorld::AddSystemRoot(bool autoLoad) {
  SceneObject& textObject = GetScene().CreateObject("ProgressText");
  UiText& text = textObject.AddComponent<UiText>();
  // The callback holds this, so the world has to outlive the text element.
  text.textChanged.push_back([this](const std::string& message) {
    messages_.push_back({Time::FrameCount(), message});
  });
  SceneObject& root = GetScene().CreateObject("SolarSystem");
  auto& system = root.AddComponent<SolarSystemHandler>();
  system.AutoGenerateByFile = autoLoad;
  system.TextObject = &text;
  return system;
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) runtime_->Frame(kFrameTime);
}

uint64_t TestWorld::Frame() const {
  return Time::FrameCount();
}

std::vector<std::string> TestWorld::MessagesOfFrame(uint64_t frame) const {
  std::vector<std::string> texts;
  for (const Message& m : messages_) {
    if (m.frame == frame) texts.push_back(m.text);
  }
  return texts;
}

}  // namespace solar::testing
