#include "support/test_world.h"

#include "foundation/object_handler.h"
#include "platform/app/platform_kind.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/ui_text.h"
#include "system/solar_system_handler.h"

namespace solar::testing {

TestWorld::TestWorld() {
  ObjectHandler::ResetSharedSettings();
  PlatformKind::SetPhone(false);
  Random::Seed(20261222);
  resources_ = std::make_unique<ResourceStore>(dir_.Path());
  runtime_ = std::make_unique<Runtime>(*resources_);
  resources_->SetDiagnostics(&runtime_->GetDiagnostics());
}

TestWorld::~TestWorld() {
  runtime_.reset();
  ObjectHandler::ResetSharedSettings();
}

void TestWorld::SetSystemData(const std::string& text) {
  resources_->OverrideText("SolarSystemData", dir_.Write("system.txt", text));
}

SolarSystemHandler& TestWorld::AddSystemRoot(bool autoLoad) {
  SceneObject& textObject = GetScene().CreateObject("ProgressText");
  UiText& text = textObject.AddComponent<UiText>();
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
