#include "platform/core/runtime.h"

#include <algorithm>

#include "platform/core/time.h"

namespace solar {
namespace {

constexpr size_t kFetchAhead = 8;

}  // namespace

Runtime::Runtime(ResourceStore& resources)
    : resources_(&resources), scene_(std::make_unique<Scene>(*this)) {
  Time::deltaTime_ = 0.0f;
  Time::timeSinceStart_ = 0.0;
  Time::frameCount_ = 0;
  Task::CurrentFrame() = 0;
  activeResources_ = resources_;
}

Runtime::~Runtime() {
  tasks_.clear();
  scene_.reset();
  if (activeResources_ == resources_) activeResources_ = nullptr;
}

void Runtime::Frame(float deltaSeconds) {
  ++Time::frameCount_;
  Time::deltaTime_ = deltaSeconds;
  Time::timeSinceStart_ += deltaSeconds;
  Task::CurrentFrame() = Time::frameCount_;

  auto ended = [this](FramePhase phase) {
    if (phaseEnded) phaseEnded(phase);
  };
  if (readInput) readInput();
  ended(FramePhase::Input);
  StartPending();
  ended(FramePhase::Start);
  RunUpdates(updaters_, &Behaviour::Update, &Behaviour::overridesUpdate_);
  ended(FramePhase::Update);
  ResumeTasks();
  ended(FramePhase::Tasks);
  RunUpdates(lateUpdaters_, &Behaviour::LateUpdate, &Behaviour::overridesLateUpdate_);
  ended(FramePhase::LateUpdate);
  if (render) render();
  ended(FramePhase::Render);

  if (pendingSceneLoad_) {
    auto build = std::move(pendingSceneLoad_);
    pendingSceneLoad_ = nullptr;
    scene_->Clear();
    build(*scene_);
    if (sceneLoaded) sceneLoaded();
  }
  ended(FramePhase::SceneLoad);
  Compact(updaters_, &Behaviour::overridesUpdate_);
  Compact(lateUpdaters_, &Behaviour::overridesLateUpdate_);
  scene_->ReleaseDestroyed();
  if (endFrame) endFrame();
}

void Runtime::RegisterBehaviour(Behaviour& behaviour) {
  Add(updaters_, behaviour);
  Add(lateUpdaters_, behaviour);
  pendingStart_.emplace_back(&behaviour);
}

void Runtime::UnregisterBehaviour(Behaviour& behaviour) {
  Empty(updaters_, behaviour);
  Empty(lateUpdaters_, behaviour);
}

void Runtime::Add(HookList& list, Behaviour& behaviour) {
  behaviour.*list.place = list.behaviours.size();
  list.behaviours.push_back(&behaviour);
}

void Runtime::Empty(HookList& list, Behaviour& behaviour) {
  size_t& place = behaviour.*list.place;
  if (place == Behaviour::kNoPlace) return;
  list.behaviours[place] = nullptr;
  place = Behaviour::kNoPlace;
  ++list.leaving;
}

void Runtime::StartPending() {
  // Behaviours added while these start wait for the next frame.
  std::vector<Ref<Behaviour>> pending;
  pending.swap(pendingStart_);
  std::vector<Ref<Behaviour>> waiting;
  for (const Ref<Behaviour>& ref : pending) {
    Behaviour* behaviour = ref.Get();
    if (behaviour == nullptr) continue;
    if (!behaviour->IsActiveAndEnabled()) {
      waiting.push_back(ref);
      continue;
    }
    behaviour->started_ = true;
    behaviour->Start();
  }
  waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_.swap(waiting);
}

void Runtime::RunUpdates(HookList& list, void (Behaviour::*hook)(), bool Behaviour::*overrides) {
  // By index: hooks may add behaviours (which have not started and are skipped) or destroy them.
  const size_t count = list.behaviours.size();
  for (size_t i = 0; i < count; ++i) {
    // Behaviours lie scattered over the heap and each hook is too long for the processor to
    // reach the next ones' memory by itself: ask for it a few behaviours ahead.
    // Two steps: the behaviour itself well ahead, then, once it has arrived, what it says its
    // hook reads.
    if (i + 2 * kFetchAhead < count) __builtin_prefetch(list.behaviours[i + 2 * kFetchAhead]);
    if (i + kFetchAhead < count) {
      if (const Behaviour* ahead = list.behaviours[i + kFetchAhead]) ahead->PrefetchForHook();
    }
    // Destroyed behaviours have left their places empty: whatever is listed is alive.
    Behaviour* behaviour = list.behaviours[i];
    if (behaviour == nullptr || !behaviour->started_ || !behaviour->enabled ||
        !behaviour->GetSceneObject().ActiveInHierarchy()) {
      continue;
    }
    (behaviour->*hook)();
    if (!(behaviour->*overrides)) ++list.leaving;
  }
}

void Runtime::Compact(HookList& list, bool Behaviour::*overrides) {
  if (list.leaving == 0) return;
  size_t kept = 0;
  for (Behaviour* behaviour : list.behaviours) {
    if (behaviour == nullptr) continue;
    if (!(behaviour->*overrides)) {
      behaviour->*list.place = Behaviour::kNoPlace;
      continue;
    }
    behaviour->*list.place = kept;
    list.behaviours[kept++] = behaviour;
  }
  list.behaviours.resize(kept);
  list.leaving = 0;
}

void Runtime::StartTask(Task task, Ref<Behaviour> owner) {
  if (!task.Valid() || task.Done()) return;
  auto chain = std::make_shared<TaskChain>();
  task.GetHandle().promise().chain = chain;
  chain->leaf = task.GetHandle();
  const bool owned = static_cast<bool>(owner);
  tasks_.push_back({std::move(task), chain, std::move(owner), owned});

  // The first step runs now; the task may start further tasks, so look it up again afterwards.
  const size_t index = tasks_.size() - 1;
  auto leaf = std::exchange(chain->leaf, {});
  leaf.resume();
  if (tasks_[index].task.Done()) {
    auto failure = tasks_[index].task.GetHandle().promise().failure;
    tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
    if (failure) std::rethrow_exception(failure);
  }
}

void Runtime::ResumeTasks() {
  const uint64_t frame = Time::frameCount_;
  for (size_t i = 0; i < tasks_.size(); ++i) {
    if (tasks_[i].owned && !tasks_[i].owner) continue;
    TaskChain& chain = *tasks_[i].chain;
    if (!chain.leaf || chain.resumeFrame > frame) continue;
    auto leaf = std::exchange(chain.leaf, {});
    leaf.resume();
  }
  std::exception_ptr failure;
  std::erase_if(tasks_, [&](RunningTask& running) {
    if (running.owned && !running.owner) return true;
    if (!running.task.Done()) return false;
    if (!failure) failure = running.task.GetHandle().promise().failure;
    return true;
  });
  if (failure) std::rethrow_exception(failure);
}

void Runtime::RequestSceneLoad(std::function<void(Scene&)> build) {
  pendingSceneLoad_ = std::move(build);
}

}  // namespace solar
