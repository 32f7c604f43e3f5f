#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/diagnostics.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/task.h"

namespace solar {

class ResourceStore;

// Owns the scene and drives it. Frame(dt) is the only way time advances; hosts call it from
// their own loops. One frame, in order:
//   1. input is read (the hook set by the host);
//   2. Start of every behaviour not yet started, in creation order;
//   3. Update of every enabled behaviour on an active object, in creation order;
//   4. resumable tasks whose turn has come, in the order they were started;
//   5. LateUpdate, like Update;
//   6. rendering (the hook set by the host);
//   7. a requested scene load, then the release of destroyed objects;
//   8. the end-of-frame hook set by the host (stored preferences are written there).
class Runtime {
 public:
  explicit Runtime(ResourceStore& resources);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  void Frame(float deltaSeconds);

  Scene& GetScene() { return *scene_; }
  ResourceStore& Resources() { return *resources_; }
  // The store of the runtime that exists now, for code that has no object to ask (the shared
  // catalogues); null while no runtime exists.
  static ResourceStore* ActiveResources() { return activeResources_; }
  Diagnostics& GetDiagnostics() { return diagnostics_; }

  // Runs the task's first step at once. With an owner, the task ends when the owner's scene
  // object is destroyed.
  void StartTask(Task task, Ref<Behaviour> owner = {});
  size_t RunningTaskCount() const { return tasks_.size(); }

  // Builds the scene that replaces the current one at the end of this frame.
  void RequestSceneLoad(std::function<void(Scene&)> build);

  // Asks the host to stop after this frame; the run then ends normally.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  std::function<void()> readInput;
  std::function<void()> render;
  std::function<void()> endFrame;
  // Called once a requested scene load has built the new scene.
  std::function<void()> sceneLoaded;
  // The steps of a frame, as the list above numbers them.
  enum class FramePhase { Input, Start, Update, Tasks, LateUpdate, Render, SceneLoad };
  // Called as each step of a frame ends, for whoever measures what each step costs (the
  // benchmarks); steps that have nothing to do are reported too.
  std::function<void(FramePhase)> phaseEnded;

 private:
  friend class SceneObject;

  struct RunningTask {
    Task task;
    std::shared_ptr<TaskChain> chain;
    Ref<Behaviour> owner;
    bool owned = false;
  };

  void RegisterBehaviour(Behaviour& behaviour);
  // Called as a behaviour is destroyed: its places in the hook lists read empty from then on.
  void UnregisterBehaviour(Behaviour& behaviour);
  void StartPending();
  // The behaviours that one hook is called on, in creation order. A behaviour leaves the list
  // when it is destroyed (its place is emptied at once) or turns out not to override the hook.
  // Plain pointers, each behaviour knowing its place: the frame loop visits every behaviour
  // every frame, and a reference's lifeline would cost a further memory read each time.
  struct HookList {
    std::vector<Behaviour*> behaviours;
    size_t Behaviour::*place;
    size_t leaving = 0;
  };

  void RunUpdates(HookList& list, void (Behaviour::*hook)(), bool Behaviour::*overrides);
  static void Add(HookList& list, Behaviour& behaviour);
  static void Empty(HookList& list, Behaviour& behaviour);
  static void Compact(HookList& list, bool Behaviour::*overrides);
  void ResumeTasks();

  ResourceStore* resources_;
  Diagnostics diagnostics_;
  std::unique_ptr<Scene> scene_;
  HookList updaters_{{}, &Behaviour::updatePlace_};
  HookList lateUpdaters_{{}, &Behaviour::lateUpdatePlace_};
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<RunningTask> tasks_;
  std::function<void(Scene&)> pendingSceneLoad_;
  bool quitRequested_ = false;

  inline static ResourceStore* activeResources_ = nullptr;
};

}  // namespace solar
