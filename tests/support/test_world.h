#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/resources/resource_store.h"
#include "support/temp_dir.h"

namespace solar {
class SolarSystemHandler;
class UiText;
}  // namespace solar

namespace solar::testing {

// The real runtime with a fixed frame time, a fixed random sequence, a 1280 x 720 screen,
// scripted input and a resource store of its own, for tests that drive the system the way a
// scene does.
class TestWorld {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  TestWorld();
  ~TestWorld();

  Runtime& GetRuntime() { return *runtime_; }
  Scene& GetScene() { return runtime_->GetScene(); }
  ResourceStore& Resources() { return *resources_; }
  const TempDir& Dir() const { return dir_; }

  // Replays an input script, in the format of --input, by absolute frame number (the first
  // frame is 1). A script that does not parse fails the test. Until then input is empty.
  void SetInput(const std::string& script);

  // Serves the text as the system description "SolarSystemData".
  void SetSystemData(const std::string& text);

  // A system root like the explorer's: loads by itself, shows progress on a text element whose
  // every message is recorded with its frame.
  SolarSystemHandler& AddSystemRoot(bool autoLoad = true);

  void Step(int frames = 1);
  uint64_t Frame() const;

  struct Message {
    uint64_t frame;
    std::string text;
  };
  const std::vector<Message>& Messages() const { return messages_; }
  std::vector<std::string> MessagesOfFrame(uint64_t frame) const;

 private:
  TempDir dir_;
  std::unique_ptr<ResourceStore> resources_;
  std::unique_ptr<Runtime> runtime_;
  std::vector<Message> messages_;
};

}  // namespace solar::testing
