/*
 * Checks when the runtime steps coroutine tasks, how an awaited child hands control back, when the
 * loss of an owner ends a task and where a task's exception comes out. The coroutines note the
 * frame number of their steps in the fixture's frames_ or log_; the tests step the runtime and
 * compare those records. The expected numbers rest on one rule: a task runs up to its first
 * co_yield inside StartTask and then takes one step in each later frame. Start moments, owner
 * losses and failures are tables, each run by its own parameterised test.
 */
#include "platform/core/task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/resources/resource_store.h"

namespace solar {
namespace {

using Log = std::vector<std::string>;

// Tags an entry with the current frame, which is 0 before the first one: "a" started from outside
// becomes "a@0".
std::string At(const std::string& what) {
  return what + "@" + std::to_string(Time::FrameCount());
}

// Records the frame of each of its steps: `yields` steps that yield, then a last one.
Task CountFrames(std::vector<uint64_t>* frames, int yields) {
  // Leaves yields + 1 entries: with 2 yields and a start in frame 0 they are 0, 1 and 2.
  for (int i = 0; i < yields; ++i) {
    frames->push_back(Time::FrameCount());
    co_yield NextFrame{};
  }
  frames->push_back(Time::FrameCount());
}

// Sets a flag when the task's frame is destroyed, however the task ends.
struct Guard {
  // Points at a flag outside the coroutine, which must outlive the task.
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

Task TickForever(std::vector<uint64_t>* frames, bool* destroyed) {
  // Built by the first step, so a task dropped before it ever ran leaves the flag false.
  Guard guard{destroyed};
  for (;;) {
    frames->push_back(Time::FrameCount());
    co_yield NextFrame{};
  }
}

Task Child(Log* log, int yields) {
  for (int i = 0; i < yields; ++i) {
    log->push_back(At("child step"));
    co_yield NextFrame{};
  }
  log->push_back(At("child ends"));
}

Task Parent(Log* log, int childYields) {
  log->push_back(At("parent begins"));
  // The child Task is a temporary that lives until this statement ends, so it lasts through all of
  // the child's suspensions.
  co_await Child(log, childYields);
  log->push_back(At("parent continues"));
  co_yield NextFrame{};
  log->push_back(At("parent ends"));
}

Task Middle(Log* log) {
  co_await Child(log, 2);
  log->push_back(At("middle continues"));
  co_yield NextFrame{};
  log->push_back(At("middle ends"));
}

Task Outer(Log* log) {
  co_await Middle(log);
  log->push_back(At("outer continues"));
}

Task Fail(int yields) {
  // With 0 yields the exception leaves in the first step. The co_yield makes this a coroutine even
  // when the loop body is not entered.
  for (int i = 0; i < yields; ++i) co_yield NextFrame{};
  throw std::runtime_error("task failed");
}

Task AwaitFailure(int yields) {
  // Catches nothing, so the child's exception has to travel through this task to whoever resumed
  // it.
  co_await Fail(yields);
}

Task CatchFailure(Log* log) {
  try {
    co_await Fail(1);
  } catch (const std::runtime_error& error) {
    log->push_back(At(std::string("caught ") + error.what()));
  }
  // C++ does not allow a co_yield inside a catch block, so the task yields after it. Reaching the
  // next frame shows that it goes on normally after handling the failure.
  co_yield NextFrame{};
  log->push_back(At("after the failure"));
}

// The name is taken by value so that the coroutine owns it. A reference would point to the
// caller's temporary string, which is gone when the second step runs.
Task Inner(Log* log, std::string name) {
  log->push_back(At(name));
  co_yield NextFrame{};
  log->push_back(At(name));
}

Task Spawner(Runtime* runtime, Log* log) {
  log->push_back(At("spawner"));
  // The first step of "a" runs inside this call, so "a@0" is logged before "spawner after a@0".
  runtime->StartTask(Inner(log, "a"));
  log->push_back(At("spawner after a"));
  co_yield NextFrame{};
  log->push_back(At("spawner"));
  runtime->StartTask(Inner(log, "b"));
}

// A behaviour that runs whatever action a test sets for each of its hooks.
class Hooks : public Behaviour {
 public:
  void Start() override { Run(&onStart); }
  void Update() override { Run(&onUpdate); }
  void LateUpdate() override { Run(&onLateUpdate); }

  std::function<void(Hooks&)> onStart;
  std::function<void(Hooks&)> onUpdate;
  std::function<void(Hooks&)> onLateUpdate;

 private:
  void Run(std::function<void(Hooks&)>* action) {
    if (*action) (*action)(*this);
  }
};

// Members are public because the lambdas in the tables below work on a TaskTest from outside the
// class.
class TaskTest : public ::testing::Test {
 public:
  static constexpr float kFrameTime = 0.02f;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime_.Frame(kFrameTime);
  }
  Hooks& AddHooks(const std::string& name, SceneObject* parent = nullptr) {
    return AddObject(name, parent).AddComponent<Hooks>();
  }
  SceneObject& AddObject(const std::string& name, SceneObject* parent = nullptr) {
    return runtime_.GetScene().CreateObject(name, parent);
  }
  // Dereferences the result at once, so the named object must be in the scene.
  SceneObject& Find(const std::string& name) { return *runtime_.GetScene().Find(name); }

  // Declared before the runtime so that tasks still running when it goes can write to them.
  Log log_;
  std::vector<uint64_t> frames_;
  bool taskDestroyed_ = false;
  ResourceStore resources_{std::filesystem::path()};
  Runtime runtime_{resources_};
};

TEST_F(TaskTest, FirstStepRunsInsideStartTask) {
  runtime_.StartTask(CountFrames(&frames_, 2));
  EXPECT_EQ(frames_, std::vector<uint64_t>{0});
  EXPECT_EQ(runtime_.RunningTaskCount(), 1u);

  // Two frames finish the task; the third would expose a step taken after its end.
  Step(3);
  EXPECT_EQ(frames_, (std::vector<uint64_t>{0, 1, 2}));
  EXPECT_EQ(runtime_.RunningTaskCount(), 0u);
}

TEST_F(TaskTest, TaskEndingInItsFirstStepIsNotKept) {
  runtime_.StartTask(CountFrames(&frames_, 0));
  EXPECT_EQ(frames_, std::vector<uint64_t>{0});
  EXPECT_EQ(runtime_.RunningTaskCount(), 0u);
  // A finished task that had been kept would be resumed in this frame.
  Step();
  EXPECT_EQ(frames_, std::vector<uint64_t>{0});
}

struct StartMoment {
  const char* name;
  // Which hook of a behaviour starts the task (kOutside: the test, before the first frame).
  enum Hook { kOutside, kStart, kUpdate, kLateUpdate } hook;
  // The frame count at the moment of the start, and so also the first number the task records.
  uint64_t frame;
};

void PrintTo(const StartMoment& moment, std::ostream* os) {
  *os << moment.name;
}

class NextFrameResumption : public TaskTest, public ::testing::WithParamInterface<StartMoment> {};

TEST_P(NextFrameResumption, ResumesOnceInEachFollowingFrame) {
  const StartMoment& moment = GetParam();
  auto launch = [this, &moment](Hooks& self) {
    // Update and LateUpdate run in every frame; the comparison makes them launch a single task.
    if (Time::FrameCount() == moment.frame) self.StartTask(CountFrames(&frames_, 2));
  };
  Hooks& hooks = AddHooks("launcher");
  switch (moment.hook) {
    case StartMoment::kOutside:
      runtime_.StartTask(CountFrames(&frames_, 2));
      break;
    case StartMoment::kStart:
      hooks.onStart = launch;
      break;
    case StartMoment::kUpdate:
      hooks.onUpdate = launch;
      break;
    case StartMoment::kLateUpdate:
      hooks.onLateUpdate = launch;
      break;
  }
  // The latest start is in frame 2 and that task ends in frame 4, which leaves two frames to catch
  // surplus steps.
  Step(6);
  // Tasks are resumed after the Update calls, so one started in Update already exists when its own
  // frame gets to them. The result must be 2, 3, 4 and not 2, 2, 3.
  EXPECT_EQ(frames_, (std::vector<uint64_t>{moment.frame, moment.frame + 1, moment.frame + 2}));
}

const StartMoment kStartMoments[] = {
    {"BeforeTheFirstFrame", StartMoment::kOutside, 0},
    {"InStart", StartMoment::kStart, 1},
    {"InUpdate", StartMoment::kUpdate, 2},
    {"InLateUpdate", StartMoment::kLateUpdate, 2},
};

INSTANTIATE_TEST_SUITE_P(StartedAt, NextFrameResumption, ::testing::ValuesIn(kStartMoments),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TaskTest, AwaitingAChildContinuesInTheFrameTheChildEnds) {
  for (int yields : {0, 1, 3}) {
    SCOPED_TRACE("child yields " + std::to_string(yields) + " times");
    log_.clear();
    // All rounds share one runtime, so frame numbers carry on. The round with 1 yield begins at 2:
    // the child steps at 2 and ends at 3, the parent continues at 3 and ends at 4.
    const uint64_t begin = Time::FrameCount();
    runtime_.StartTask(Parent(&log_, yields));
    Step(yields + 2);

    Log expected = {"parent begins@" + std::to_string(begin)};
    for (int i = 0; i < yields; ++i) expected.push_back("child step@" + std::to_string(begin + i));
    const std::string end = std::to_string(begin + yields);
    expected.push_back("child ends@" + end);
    expected.push_back("parent continues@" + end);
    expected.push_back("parent ends@" + std::to_string(begin + yields + 1));
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(runtime_.RunningTaskCount(), 0u);
  }
}

TEST_F(TaskTest, AwaitsNestAcrossSeveralLevels) {
  // Each resumption has to reach the innermost task. Child yields in frames 0 and 1 and ends in 2,
  // where Middle continues at once; Middle's own yield moves its end, and with it Outer's
  // continuation, to frame 3.
  runtime_.StartTask(Outer(&log_));
  Step(4);
  EXPECT_EQ(log_, (Log{"child step@0", "child step@1", "child ends@2", "middle continues@2",
                       "middle ends@3", "outer continues@3"}));
}

TEST_F(TaskTest, TasksStartedInsideATaskRunTheirFirstStepAtOnceAndKeepStartOrder) {
  // "a" completes its first step while the spawner is still in its own, yet in frame 1 the spawner
  // is resumed first. The order is that of the StartTask calls.
  runtime_.StartTask(Spawner(&runtime_, &log_));
  Step(3);
  // "b" starts while the frame loop is resuming tasks: it must not be resumed again that frame.
  EXPECT_EQ(log_, (Log{"spawner@0", "a@0", "spawner after a@0", "spawner@1", "b@1", "a@1", "b@2"}));
  EXPECT_EQ(runtime_.RunningTaskCount(), 0u);
}

struct OwnerLoss {
  const char* name;
  enum Launch {
    kOwnedFromStart,     // the owner's Start starts the task as its own
    kUnownedFromStart,   // the owner's Start hands the task to the runtime, without owner
    kOwnedAfterDestroy,  // the owner destroys its own object in Update, then starts the task
  } launch;
  // Called after each frame with that frame's number; optional.
  void (*afterFrame)(TaskTest&, int frame);
  // Called before the first frame; optional.
  void (*setup)(TaskTest&);
  // The frames in which the task must have taken a step; empty if it may not run at all.
  std::vector<uint64_t> expectedSteps;
  bool keepsRunning;
};

const OwnerLoss kOwnerLosses[] = {
    {"OwnersObjectDestroyed",
     OwnerLoss::kOwnedFromStart,
     [](TaskTest& t, int frame) {
       // Runs between frames 2 and 3, so the step of frame 2 is the last.
       if (frame == 2) t.runtime_.GetScene().Destroy(t.Find("owner"));
     },
     nullptr,
     {1, 2},
     false},
    {"OwnersGrandparentDestroyed",
     OwnerLoss::kOwnedFromStart,
     [](TaskTest& t, int frame) {
       // The owner sits two levels below "grand" and has to go with it.
       if (frame == 2) t.runtime_.GetScene().Destroy(t.Find("grand"));
     },
     nullptr,
     {1, 2},
     false},
    {"OwnerDestroyedDuringUpdateBeforeTasksRun",
     OwnerLoss::kOwnedFromStart,
     nullptr,
     [](TaskTest& t) {
       // Destroys the owner in the Update calls of frame 3, before tasks get their turn, so no
       // step is taken in that frame.
       t.AddHooks("destroyer").onUpdate = [&t](Hooks&) {
         if (Time::FrameCount() == 3) t.runtime_.GetScene().Destroy(t.Find("owner"));
       };
     },
     {1, 2},
     false},
    {"UnownedTaskOutlivesTheObjectThatStartedIt",
     OwnerLoss::kUnownedFromStart,
     [](TaskTest& t, int frame) {
       // The same destruction as in the first row, but the task has no owner and keeps stepping
       // through all five frames.
       if (frame == 2) t.runtime_.GetScene().Destroy(t.Find("owner"));
     },
     nullptr,
     {1, 2, 3, 4, 5},
     true},
    {"StartedByABehaviourWhoseObjectIsAlreadyDestroyed",
     OwnerLoss::kOwnedAfterDestroy,
     nullptr,
     nullptr,
     {},
     false},
};

void PrintTo(const OwnerLoss& loss, std::ostream* os) {
  *os << loss.name;
}

class OwnedTask : public TaskTest, public ::testing::WithParamInterface<OwnerLoss> {};

TEST_P(OwnedTask, StopsWithTheOwnersObject) {
  const OwnerLoss& loss = GetParam();
  SceneObject& grand = AddObject("grand");
  SceneObject& parent = AddObject("parent", &grand);
  Hooks& owner = AddHooks("owner", &parent);
  switch (loss.launch) {
    case OwnerLoss::kOwnedFromStart:
      owner.onStart = [this](Hooks& self) {
        self.StartTask(TickForever(&frames_, &taskDestroyed_));
      };
      break;
    case OwnerLoss::kUnownedFromStart:
      owner.onStart = [this](Hooks& self) {
        self.GetRuntime().StartTask(TickForever(&frames_, &taskDestroyed_));
      };
      break;
    case OwnerLoss::kOwnedAfterDestroy:
      owner.onUpdate = [this](Hooks& self) {
        self.GetScene().Destroy(self.GetSceneObject());
        // The owner's object is gone by now, so the task must be turned away before its first
        // step: not even one frame number is recorded.
        self.StartTask(TickForever(&frames_, &taskDestroyed_));
      };
      break;
  }
  if (loss.setup) loss.setup(*this);

  for (int frame = 1; frame <= 5; ++frame) {
    Step();
    if (loss.afterFrame) loss.afterFrame(*this, frame);
  }
  EXPECT_EQ(frames_, loss.expectedSteps);
  EXPECT_EQ(runtime_.RunningTaskCount(), loss.keepsRunning ? 1u : 0u);
  // A task stopped after it ran has had its suspended frame, and the locals in it, destroyed.
  EXPECT_EQ(taskDestroyed_, !loss.keepsRunning && !loss.expectedSteps.empty());
}

INSTANTIATE_TEST_SUITE_P(Losses, OwnedTask, ::testing::ValuesIn(kOwnerLosses),
                         [](const auto& row) { return std::string(row.param.name); });

struct Failure {
  const char* name;
  void (*launch)(TaskTest&);
  // The frame whose Frame() call throws; 0: the launch itself throws.
  int throwingFrame;
};

const Failure kFailures[] = {
    {"InTheFirstStepStartedFromOutside", [](TaskTest& t) { t.runtime_.StartTask(Fail(0)); }, 0},
    {"InTheFirstStepStartedDuringUpdate",
     [](TaskTest& t) {
       // The exception leaves StartTask inside Update and must pass on through the behaviour call
       // and out of Frame.
       t.AddHooks("launcher").onUpdate = [](Hooks& self) {
         if (Time::FrameCount() == 2) self.StartTask(Fail(0));
       };
     },
     2},
    {"InALaterStep", [](TaskTest& t) { t.runtime_.StartTask(Fail(2)); }, 2},
    {"InAnAwaitedChild", [](TaskTest& t) { t.runtime_.StartTask(AwaitFailure(1)); }, 1},
};

void PrintTo(const Failure& failure, std::ostream* os) {
  *os << failure.name;
}

class TaskFailure : public TaskTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(TaskFailure, ReachesTheCallerOfTheFrameLoop) {
  const Failure& failure = GetParam();
  if (failure.throwingFrame == 0) {
    EXPECT_THROW(failure.launch(*this), std::runtime_error);
  } else {
    EXPECT_NO_THROW(failure.launch(*this));
  }
  // The frames before and after the throwing one must run normally, so the failure is reported
  // once and the runtime stays usable. The latest failure is in frame 2, leaving at least two more
  // to check.
  for (int frame = 1; frame <= 4; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame == failure.throwingFrame) {
      EXPECT_THROW(Step(), std::runtime_error);
    } else {
      EXPECT_NO_THROW(Step());
    }
  }
  // A task that threw must not stay in the list.
  EXPECT_EQ(runtime_.RunningTaskCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Thrown, TaskFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TaskTest, AwaitingTaskCanCatchItsChildsFailure) {
  runtime_.StartTask(CatchFailure(&log_));
  // The child started in frame 0 throws in frame 1. Its parent catches that within the same frame,
  // so nothing reaches Step, and the parent's last entry follows in frame 2.
  EXPECT_NO_THROW(Step(3));
  EXPECT_EQ(log_, (Log{"caught task failed@1", "after the failure@2"}));
}

}  // namespace
}  // namespace solar
