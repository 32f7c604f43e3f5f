#include "platform/core/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/time.h"
#include "platform/resources/resource_store.h"

namespace solar {
namespace {

using Log = std::vector<std::string>;

// Writes every hook call into the log as "<name>.<Hook>" and then runs the test's action for
// that hook, if it has one.
class Recorder : public Behaviour {
 public:
  Recorder(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}

  void Start() override {
    Record("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Record("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Record("LateUpdate"); }

  void Record(const std::string& what) { log_->push_back(name_ + "." + what); }
  Log& GetLog() { return *log_; }

  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onUpdate;

 private:
  Log* log_;
  std::string name_;
};

// Logs "task" at every step, for as long as it runs.
Task Ticker(Log* log) {
  for (;;) {
    log->push_back("task");
    co_yield NextFrame{};
  }
}

// A runtime with objects by name, each carrying a recorder of the same name, and a log that
// marks where each frame begins.
class World {
 public:
  static constexpr float kFrameTime = 0.02f;

  Recorder& Add(const std::string& name, const std::string& parent = "") {
    return AddEmpty(name, parent).AddComponent<Recorder>(log, name);
  }
  SceneObject& AddEmpty(const std::string& name, const std::string& parent = "") {
    SceneObject* parentObject = parent.empty() ? nullptr : &Object(parent);
    SceneObject& object = runtime.GetScene().CreateObject(name, parentObject);
    objects_[name] = Ref<SceneObject>(object);
    return object;
  }
  SceneObject& Object(const std::string& name) { return *objects_.at(name); }
  Recorder& RecorderOf(const std::string& name) { return *Object(name).GetComponent<Recorder>(); }
  void Destroy(const std::string& name) { runtime.GetScene().Destroy(Object(name)); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      log.push_back("frame " + std::to_string(Time::FrameCount() + 1));
      runtime.Frame(kFrameTime);
    }
  }

  ResourceStore resources{std::filesystem::path()};
  Runtime runtime{resources};
  Log log;

 private:
  std::map<std::string, Ref<SceneObject>> objects_;
};

struct OrderRule {
  const char* name;
  std::function<void(World&)> setup;
  // Called after each frame with the number of the frame that just ended; optional.
  std::function<void(World&, int)> afterFrame;
  int frames;
  Log expected;
};

const OrderRule kOrderRules[] = {
    {"StartRunsOnceBeforeTheFirstUpdate",
     [](World& w) { w.Add("a"); },
     nullptr,
     2,
     {"frame 1", "a.Start", "a.Update", "a.LateUpdate", "frame 2", "a.Update", "a.LateUpdate"}},
    {"HooksFollowCreationOrderNotHierarchyOrder",
     [](World& w) {
       w.Add("first");
       w.Add("second");
       w.Object("second").AddComponent<Recorder>(w.log, "second2");
       w.Add("third", "first");
     },
     nullptr,
     1,
     {"frame 1", "first.Start", "second.Start", "second2.Start", "third.Start", "first.Update",
      "second.Update", "second2.Update", "third.Update", "first.LateUpdate", "second.LateUpdate",
      "second2.LateUpdate", "third.LateUpdate"}},
    {"TasksRunAfterEveryUpdateAndBeforeEveryLateUpdate",
     [](World& w) {
       w.Add("a").onStart = [&w](Recorder& self) { self.StartTask(Ticker(&w.log)); };
       w.Add("b");
     },
     nullptr,
     2,
     // The task's first step runs inside Start; its next step waits for the next frame.
     {"frame 1", "a.Start", "task", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
      "b.LateUpdate", "frame 2", "a.Update", "b.Update", "task", "a.LateUpdate", "b.LateUpdate"}},
    {"BehaviourCreatedDuringUpdateStartsAtTheBeginningOfTheNextFrame",
     [](World& w) {
       w.Add("a").onUpdate = [&w](Recorder&) {
         if (Time::FrameCount() == 1) w.Add("late");
       };
       w.Add("z");
     },
     nullptr,
     2,
     {"frame 1", "a.Start", "z.Start", "a.Update", "z.Update", "a.LateUpdate", "z.LateUpdate",
      "frame 2", "late.Start", "a.Update", "z.Update", "late.Update", "a.LateUpdate",
      "z.LateUpdate", "late.LateUpdate"}},
    {"BehaviourCreatedDuringStartStartsInTheNextFrame",
     [](World& w) { w.Add("a").onStart = [&w](Recorder&) { w.Add("late"); }; },
     nullptr,
     2,
     {"frame 1", "a.Start", "a.Update", "a.LateUpdate", "frame 2", "late.Start", "a.Update",
      "late.Update", "a.LateUpdate", "late.LateUpdate"}},
    {"DisabledBehaviourStartsOnceEnabled",
     [](World& w) {
       w.Add("a");
       w.Add("b").enabled = false;
     },
     [](World& w, int frame) {
       if (frame == 2) w.RecorderOf("b").enabled = true;
     },
     3,
     {"frame 1", "a.Start", "a.Update", "a.LateUpdate", "frame 2", "a.Update", "a.LateUpdate",
      "frame 3", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
    {"DisablingAStartedBehaviourPausesItsUpdatesWithoutRestarting",
     [](World& w) { w.Add("a"); },
     [](World& w, int frame) { w.RecorderOf("a").enabled = frame != 1; },
     3,
     {"frame 1", "a.Start", "a.Update", "a.LateUpdate", "frame 2", "frame 3", "a.Update",
      "a.LateUpdate"}},
    {"InactiveObjectStartsOnceActivated",
     [](World& w) { w.Add("a").GetSceneObject().SetActive(false); },
     [](World& w, int frame) {
       if (frame == 1) w.Object("a").SetActive(true);
     },
     2,
     {"frame 1", "frame 2", "a.Start", "a.Update", "a.LateUpdate"}},
    {"InactiveAncestorHoldsBackEverythingBelowIt",
     [](World& w) {
       w.AddEmpty("root").SetActive(false);
       w.AddEmpty("mid", "root");
       w.Add("leaf", "mid");
     },
     [](World& w, int frame) {
       if (frame == 1) w.Object("root").SetActive(true);
       if (frame == 2) w.Object("root").SetActive(false);
     },
     3,
     {"frame 1", "frame 2", "leaf.Start", "leaf.Update", "leaf.LateUpdate", "frame 3"}},
    {"DeactivatedDuringUpdateGetsNoLateUpdate",
     [](World& w) {
       w.Add("a").onUpdate = [&w](Recorder&) { w.Object("b").SetActive(false); };
       w.Add("b");
     },
     nullptr,
     1,
     {"frame 1", "a.Start", "b.Start", "a.Update", "a.LateUpdate"}},
    {"ObjectDestroyedBeforeItsTurnGetsNoFurtherCalls",
     [](World& w) {
       w.Add("a").onUpdate = [&w](Recorder&) {
         if (Time::FrameCount() == 1) w.Destroy("b");
       };
       w.Add("b");
     },
     nullptr,
     2,
     {"frame 1", "a.Start", "b.Start", "a.Update", "a.LateUpdate", "frame 2", "a.Update",
      "a.LateUpdate"}},
    {"ObjectDestroyedAfterItsUpdateGetsNoLateUpdate",
     [](World& w) {
       w.Add("b");
       w.Add("a").onUpdate = [&w](Recorder&) {
         if (Time::FrameCount() == 1) w.Destroy("b");
       };
     },
     nullptr,
     2,
     {"frame 1", "b.Start", "a.Start", "b.Update", "a.Update", "a.LateUpdate", "frame 2",
      "a.Update", "a.LateUpdate"}},
    {"DestroyingAParentSilencesItsChildren",
     [](World& w) {
       w.Add("a").onUpdate = [&w](Recorder&) {
         if (Time::FrameCount() == 1) w.Destroy("parent");
       };
       w.AddEmpty("parent");
       w.Add("child", "parent");
     },
     nullptr,
     2,
     {"frame 1", "a.Start", "child.Start", "a.Update", "a.LateUpdate", "frame 2", "a.Update",
      "a.LateUpdate"}},
    {"BehaviourDestroyingItsOwnObjectFinishesItsUpdate",
     [](World& w) {
       w.Add("a").onUpdate = [&w](Recorder& self) {
         w.Destroy("a");
         // The behaviour's memory stays valid until the frame ends.
         self.Record(self.IsAlive() ? "still alive" : "destroyed");
       };
       w.Add("b");
     },
     nullptr,
     2,
     {"frame 1", "a.Start", "b.Start", "a.Update", "a.destroyed", "b.Update", "b.LateUpdate",
      "frame 2", "b.Update", "b.LateUpdate"}},
    // The lists close up after the first frame; the destroyed one must be the one silenced.
    {"DestroyedAfterTheListsClosedUpSilencesOnlyItself",
     [](World& w) {
       w.Add("a");
       w.Add("b").onUpdate = [&w](Recorder&) {
         if (Time::FrameCount() == 1) w.Destroy("a");
         if (Time::FrameCount() == 2) w.Destroy("d");
       };
       w.Add("c");
       w.Add("d");
       w.Add("e");
     },
     nullptr,
     3,
     {"frame 1",      "a.Start",      "b.Start",      "c.Start",      "d.Start",     "e.Start",
      "a.Update",     "b.Update",     "c.Update",     "d.Update",     "e.Update",    "b.LateUpdate",
      "c.LateUpdate", "d.LateUpdate", "e.LateUpdate", "frame 2",      "b.Update",    "c.Update",
      "e.Update",     "b.LateUpdate", "c.LateUpdate", "e.LateUpdate", "frame 3",     "b.Update",
      "c.Update",     "e.Update",     "b.LateUpdate", "c.LateUpdate", "e.LateUpdate"}},
};

void PrintTo(const OrderRule& rule, std::ostream* os) {
  *os << rule.name;
}

class FrameOrder : public ::testing::TestWithParam<OrderRule> {};

TEST_P(FrameOrder, CallsHooksInOrder) {
  const OrderRule& rule = GetParam();
  World world;
  rule.setup(world);
  for (int frame = 1; frame <= rule.frames; ++frame) {
    world.Step();
    if (rule.afterFrame) rule.afterFrame(world, frame);
  }
  EXPECT_EQ(world.log, rule.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, FrameOrder, ::testing::ValuesIn(kOrderRules),
                         [](const auto& row) { return std::string(row.param.name); });

std::vector<std::string> RootNames(const Scene& scene) {
  std::vector<std::string> names;
  for (const SceneObject* root : scene.Roots()) names.push_back(root->Name());
  return names;
}

TEST(SceneLoad, ReplacesTheOtherObjectsAtTheEndOfTheFrameAndKeepsSurvivors) {
  World world;
  Recorder& keeper = world.Add("keeper");
  keeper.GetSceneObject().SetSurvivesSceneLoad(true);
  world.Add("keeperChild", "keeper");
  world.Add("old");
  world.Add("oldChild", "old");
  std::vector<std::string> rootsSeenByBuild;
  keeper.onUpdate = [&](Recorder&) {
    if (Time::FrameCount() != 1) return;
    world.runtime.RequestSceneLoad([&](Scene& scene) {
      rootsSeenByBuild = RootNames(scene);
      scene.CreateObject("fresh").AddComponent<Recorder>(world.log, "fresh");
    });
  };
  const Ref<SceneObject> old(world.Object("old"));
  const Ref<SceneObject> oldChild(world.Object("oldChild"));
  const Ref<SceneObject> keeperChild(world.Object("keeperChild"));

  world.Step(2);

  // The objects being replaced still finish the frame in which the load was asked for.
  const Log expected = {"frame 1",
                        "keeper.Start",
                        "keeperChild.Start",
                        "old.Start",
                        "oldChild.Start",
                        "keeper.Update",
                        "keeperChild.Update",
                        "old.Update",
                        "oldChild.Update",
                        "keeper.LateUpdate",
                        "keeperChild.LateUpdate",
                        "old.LateUpdate",
                        "oldChild.LateUpdate",
                        "frame 2",
                        "fresh.Start",
                        "keeper.Update",
                        "keeperChild.Update",
                        "fresh.Update",
                        "keeper.LateUpdate",
                        "keeperChild.LateUpdate",
                        "fresh.LateUpdate"};
  EXPECT_EQ(world.log, expected);
  EXPECT_EQ(rootsSeenByBuild, std::vector<std::string>{"keeper"});
  EXPECT_EQ(RootNames(world.runtime.GetScene()), (std::vector<std::string>{"keeper", "fresh"}));
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldChild);
  EXPECT_TRUE(keeperChild);
  EXPECT_EQ(world.runtime.GetScene().ObjectCount(), 3u);
}

// Records what the clock reads while its Update runs.
class ClockReader : public Behaviour {
 public:
  struct Reading {
    uint64_t frame;
    float delta;
    double sinceStart;
  };
  void Update() override {
    readings.push_back({Time::FrameCount(), Time::DeltaTime(), Time::TimeSinceStart()});
  }
  std::vector<Reading> readings;
};

TEST(FrameClock, CountsFramesAndSumsTheirDurations) {
  struct Case {
    const char* name;
    std::vector<float> durations;
  };
  const Case cases[] = {
      {"one frame", {0.5f}},
      {"steady frames", {0.25f, 0.25f, 0.25f, 0.25f}},
      {"uneven frames", {0.1f, 0.5f, 0.016f, 2.0f, 0.001f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every runtime starts its own clock, whatever ran before it.
    ResourceStore resources{std::filesystem::path()};
    Runtime runtime(resources);
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_EQ(Time::TimeSinceStart(), 0.0);
    ClockReader& reader = runtime.GetScene().CreateObject("clock").AddComponent<ClockReader>();

    double sum = 0.0;
    for (float duration : c.durations) {
      runtime.Frame(duration);
      sum += duration;
    }
    EXPECT_EQ(Time::FrameCount(), c.durations.size());
    EXPECT_EQ(Time::DeltaTime(), c.durations.back());
    EXPECT_NEAR(Time::TimeSinceStart(), sum, 1e-9);

    ASSERT_EQ(reader.readings.size(), c.durations.size());
    double seen = 0.0;
    for (size_t i = 0; i < c.durations.size(); ++i) {
      seen += c.durations[i];
      EXPECT_EQ(reader.readings[i].frame, i + 1);
      EXPECT_EQ(reader.readings[i].delta, c.durations[i]);
      EXPECT_NEAR(reader.readings[i].sinceStart, seen, 1e-9);
    }
  }
}

TEST(FrameHooks, InputComesFirstAndRenderingAfterLateUpdate) {
  World world;
  world.Add("a");
  world.runtime.readInput = [&] { world.log.push_back("input"); };
  world.runtime.render = [&] { world.log.push_back("render"); };
  world.Step();
  EXPECT_EQ(world.log, (Log{"frame 1", "input", "a.Start", "a.Update", "a.LateUpdate", "render"}));
}

TEST(FrameHooks, EachStepReportsItsEndAfterItsWork) {
  World world;
  world.Add("a");
  world.runtime.render = [&] { world.log.push_back("render"); };
  world.runtime.phaseEnded = [&](Runtime::FramePhase phase) {
    static constexpr const char* kNames[] = {"Input",      "Start",  "Update",   "Tasks",
                                             "LateUpdate", "Render", "SceneLoad"};
    world.log.push_back(std::string("end ") + kNames[static_cast<int>(phase)]);
  };
  world.Step();
  EXPECT_EQ(world.log, (Log{"frame 1", "end Input", "a.Start", "end Start", "a.Update",
                            "end Update", "end Tasks", "a.LateUpdate", "end LateUpdate", "render",
                            "end Render", "end SceneLoad"}));
}

}  // namespace
}  // namespace solar
