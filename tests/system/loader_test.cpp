/*
 * Drives the loader through whole frames of a TestWorld and checks what shows from outside:
 * progress messages by frame, the registry of bodies, the objects in the scene and the dump file.
 * A test usually sets a description, adds the root, which starts loading by itself, and steps 12
 * frames, enough for these short descriptions to load and finish their reset. Later requests are
 * flags set between frames; the next step takes them up and clears them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bodies/planet_handler.h"
#include "platform/resources/mesh.h"
#include "support/records.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

using testing::Records;
using testing::TestWorld;
using Texts = std::vector<std::string>;

// Gives the names in the order the map yields them. The tests compare this with record order, so
// they also require the map to keep the order of insertion.
Texts RegisteredNames(const SolarSystemHandler& system) {
  Texts names;
  for (const auto& [name, object] : *system.Targets) names.push_back(name);
  return names;
}

// Used with Creating to look for leftovers: that is the name an object has before its record gives
// it another.
int CountObjectsNamed(Scene& scene, const std::string& name) {
  int count = 0;
  scene.ForEachObject([&](SceneObject& object) { count += object.Name() == name ? 1 : 0; });
  return count;
}

// Counts components below the root, not registry entries, so two bodies with the same name count
// as two.
int CountBodies(SolarSystemHandler& system) {
  return static_cast<int>(system.GetSceneObject().GetComponentsInChildren<PlanetHandler>().size());
}

// Spells out the timetable for 25 bodies: ten records close in frame 3, ten in frame 4 and five in
// frame 5. The refresh starts in frame 6, and the reset works through its batches in frames 8 to
// 10.
TEST(Loader, ClosesTenRecordsPerFrameWithProgressAndThenResets) {
  TestWorld world;
  world.SetSystemData(Records().Bodies(25).End());
  SolarSystemHandler& system = world.AddSystemRoot();

  std::vector<int> bodiesAfterFrame;
  for (int frame = 1; frame <= 10; ++frame) {
    world.Step();
    bodiesAfterFrame.push_back(CountBodies(system));
  }

  EXPECT_EQ(world.MessagesOfFrame(1), Texts{"Loading system data..."});
  EXPECT_EQ(world.MessagesOfFrame(2), Texts{});
  EXPECT_EQ(world.MessagesOfFrame(3), (Texts{"Generate objects... 1", "Generate objects... 10"}));
  EXPECT_EQ(world.MessagesOfFrame(4), Texts{"Generate objects... 20"});
  // Progress is shown for the first record and at multiples of ten, so the last five bodies appear
  // in this frame without a message.
  EXPECT_EQ(world.MessagesOfFrame(5), Texts{});
  EXPECT_EQ(world.MessagesOfFrame(6), Texts{"Refresh system..."});
  EXPECT_EQ(world.MessagesOfFrame(7), Texts{});
  EXPECT_EQ(world.MessagesOfFrame(8),
            (Texts{"Refresh system... 25 / 0", "Refresh system... 25 / 10"}));
  EXPECT_EQ(world.MessagesOfFrame(9), Texts{"Refresh system... 25 / 20"});
  EXPECT_EQ(world.MessagesOfFrame(10), Texts{"Wellcome passengers!"});
  EXPECT_EQ(bodiesAfterFrame, (std::vector<int>{0, 0, 10, 20, 25, 25, 25, 25, 25, 25}));
  EXPECT_EQ(RegisteredNames(system).size(), 25u);
  EXPECT_EQ(CountObjectsNamed(world.GetScene(), "Creating"), 0);
}

// The scene tree stays flat: Moon is a child of the root, not of Earth, and whom a body orbits is
// kept in ParentName. A record without a parent gets the root's own name there.
TEST(Loader, BodiesHangUnderTheRootNamedByTheirRecords) {
  TestWorld world;
  world.SetSystemData(
      Records().Body("Sun").Body("Earth", "Sun", 150).Body("Moon", "Earth", 4).End());
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(12);

  EXPECT_EQ(RegisteredNames(system), (Texts{"Sun", "Earth", "Moon"}));
  for (Transform* child : system.GetTransform().Children()) {
    EXPECT_NE(child->GetSceneObject().GetComponent<PlanetHandler>(), nullptr);
  }
  EXPECT_EQ(system.GetTransform().Children().size(), 3u);
  auto parentOf = [&](const std::string& name) {
    return system.FindTarget(name)->GetComponent<PlanetHandler>()->ParentName;
  };
  EXPECT_EQ(parentOf("Sun"), "SolarSystem");
  EXPECT_EQ(parentOf("Earth"), "Sun");
  EXPECT_EQ(parentOf("Moon"), "Earth");
}

TEST(Loader, StreamMarkersAndOddInputs) {
  struct Case {
    const char* name;
    std::string text;
    Texts registered;
  };
  // Each case isolates a rule of the stream: only the exact line END ends it early, the end of the
  // text ends it as well, and a record counts only once CREATE closes it.
  const Case cases[] = {
      {"first line END", "END\nName=A\nCREATE\n", {}},
      {"no END: the text's end ends the stream", "Name=A\nCREATE\nName=B\nCREATE", {"A", "B"}},
      {"record open at END is dropped", "Name=A\nCREATE\nName=B\nRadius=2\nEND\n", {"A"}},
      {"END with a blank does not end", "Name=A\nCREATE\nEND \nName=B\nCREATE\nEND\n", {"A", "B"}},
      {"lower-case end does not end", "Name=A\nCREATE\nend\nName=B\nCREATE\nEND\n", {"A", "B"}},
      {"nothing after END is read", "Name=A\nCREATE\nEND\nName=B\nCREATE\n", {"A"}},
      {"empty record takes its object's name", "CREATE\nEND\n", {"Creating"}},
      {"blank lines between records", "\n  \nName=A\n\t\nCREATE\n\nEND\n", {"A"}},
      {"CR LF line ends", "Name=A\r\nCREATE\r\nName=B\r\nCREATE\r\nEND\r\n", {"A", "B"}},
      {"CR line ends", "Name=A\rCREATE\rEND\r", {"A"}},
      {"byte-order mark", "\xEF\xBB\xBFName=A\nCREATE\nEND\n", {"A"}},
      {"same name twice: the first keeps it",
       "Name=A\nRadius=1\nCREATE\nName=A\nRadius=2\nCREATE\nEND\n",
       {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    world.SetSystemData(c.text);
    SolarSystemHandler& system = world.AddSystemRoot();
    world.Step(12);
    EXPECT_EQ(RegisteredNames(system), c.registered);
    // Holds for the case without bodies too, since an empty load still runs its reset to the end.
    EXPECT_EQ(world.Messages().back().text, "Wellcome passengers!");
    // The body of the empty record rightly keeps the name Creating, so that case is left out. The
    // test for empty comes first because front must not be called on an empty list.
    if (c.registered.empty() || c.registered.front() != "Creating") {
      EXPECT_EQ(CountObjectsNamed(world.GetScene(), "Creating"), 0);
    }
  }
}

// The radius tells the namesakes apart: the first record has 1, so a later one taking over the
// name would show 2.
TEST(Loader, TheFirstOfTwoNamesakesStaysRegisteredAndBothExist) {
  TestWorld world;
  world.SetSystemData("Name=A\nRadius=1\nCREATE\nName=A\nRadius=2\nCREATE\nEND\n");
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(12);
  EXPECT_FLOAT_EQ(system.FindTarget("A")->GetComponent<PlanetHandler>()->Radius, 1.0f);
  EXPECT_EQ(CountObjectsNamed(world.GetScene(), "A"), 2);
}

TEST(Loader, FirstLineEndGivesAnEmptySystemAndAFinishedReset) {
  TestWorld world;
  world.SetSystemData("END\n");
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(8);
  // The counter shows 1 although no body comes of it. With no records to batch, the refresh
  // follows in frame 4, and the reset starts and finishes within frame 6.
  EXPECT_EQ(world.MessagesOfFrame(3), Texts{"Generate objects... 1"});
  EXPECT_EQ(world.MessagesOfFrame(4), Texts{"Refresh system..."});
  EXPECT_EQ(world.MessagesOfFrame(6), (Texts{"Refresh system... 0 / 0", "Wellcome passengers!"}));
  EXPECT_EQ(CountBodies(system), 0);
  EXPECT_EQ(CountObjectsNamed(world.GetScene(), "Creating"), 0);
}

TEST(Loader, MissingDescriptionSaysSoAndStops) {
  TestWorld world;
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(10);
  ASSERT_EQ(world.Messages().size(), 2u);
  EXPECT_EQ(world.Messages()[0].text, "Loading system data...");
  // Looks only for the name of the resource, so the wording around it may change.
  EXPECT_NE(world.Messages()[1].text.find("SolarSystemData"), std::string::npos);
  // The load task has to end after the failure, and no reset may be requested for a system that
  // was not loaded.
  EXPECT_EQ(world.GetRuntime().RunningTaskCount(), 0u);
  EXPECT_FALSE(system.ResetAll);
  EXPECT_EQ(CountBodies(system), 0);
  EXPECT_TRUE(world.GetRuntime().GetDiagnostics().Has("resource.missing"));
}

// Loading at the start needs both the flag and a root without bodies. The first block turns the
// flag off; the second leaves it on but places a body by hand before the first step.
TEST(Loader, DoesNotLoadWhenBodiesAreAlreadyThereOrAutoLoadIsOff) {
  {
    TestWorld world;
    world.SetSystemData(Records().Body("A").End());
    world.AddSystemRoot(false);
    world.Step(12);
    EXPECT_TRUE(world.Messages().empty());
  }
  {
    TestWorld world;
    world.SetSystemData(Records().Body("A").End());
    SolarSystemHandler& system = world.AddSystemRoot(true);
    SceneObject& placed = world.GetScene().CreateObject("Placed", &system.GetSceneObject());
    placed.AddComponent<PlanetHandler>();
    world.Step(12);
    // The placed body is registered under its object's name although nothing was loaded, so the
    // registry does not depend on the loader.
    EXPECT_EQ(RegisteredNames(system), Texts{"Placed"});
    EXPECT_TRUE(world.Messages().empty());
  }
}

TEST(Loader, AdditiveLoadStartsOneTaskAndKeepsWhatIsThere) {
  TestWorld world;
  world.SetSystemData(Records().Body("A").Body("B").End());
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(12);
  ASSERT_EQ(CountBodies(system), 2);

  system.GenerateByFileAdditive = true;
  // The first step only takes up the request: the flag is cleared and one task runs. The bodies
  // follow in later frames.
  world.Step();
  EXPECT_FALSE(system.GenerateByFileAdditive);
  EXPECT_EQ(world.GetRuntime().RunningTaskCount(), 1u);
  world.Step(12);
  // The two records are loaded a second time, which makes four bodies, but the names A and B are
  // taken, so the registry still holds two entries.
  EXPECT_EQ(CountBodies(system), 4);
  EXPECT_EQ(RegisteredNames(system), (Texts{"A", "B"}));
}

TEST(Loader, RegenerateEmptiesTheRegistryFirstAndRemovesNothing) {
  TestWorld world;
  world.SetSystemData(Records().Body("A").End());
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(12);
  // Kept to tell a replaced map from one emptied in place: in the second case this map would lose
  // its entry as well.
  auto oldTargets = system.Targets;

  system.GenerateByFile = true;
  world.Step();
  EXPECT_FALSE(system.GenerateByFile);
  EXPECT_TRUE(system.Targets->Empty());
  EXPECT_EQ(oldTargets->Size(), 1u);  // whoever kept the old map keeps its contents
  world.Step(12);
  // The old A is still in the scene beside the newly loaded one; only the registry started afresh.
  EXPECT_EQ(CountBodies(system), 2);
  EXPECT_EQ(world.Messages().back().text, "Wellcome passengers!");
}

TEST(Loader, OnlyAFreshLoadStartsTheSharedMeshCopiesAnew) {
  TestWorld world;
  world.SetSystemData(Records().Body("A").End());
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(12);
  auto copy = std::make_shared<const Mesh>(Mesh("Rock"));
  // An entry planted by hand takes the place of a copy made earlier. The additive load has to
  // leave it alone, while the fresh load has to have emptied the map after its first frame.
  ObjectHandler::SharedMeshes.emplace("Rock",
                                      ObjectHandler::MeshClass(system.GetSceneObject(), copy));

  system.GenerateByFileAdditive = true;
  world.Step();
  EXPECT_EQ(ObjectHandler::SharedMeshes.count("Rock"), 1u);
  world.Step(12);
  system.GenerateByFile = true;
  world.Step();
  EXPECT_TRUE(ObjectHandler::SharedMeshes.empty());
}

// Makes a round trip through two worlds. The first loads the original text, dumps it and keeps the
// data of each body; the second loads the dump, turned back into a description, and has to arrive
// at the same data in the same order.
TEST(Loader, DumpAppendsEveryActiveBodyAndLoadsBackIntoTheSameBodies) {
  testing::TempDir dir;
  const std::string dumpPath = (dir.Path() / "dump.txt").string();
  const std::string original =
      "Name=Sun\nCategory=Star\nRadius=695.7\nAxialTilt=0,0,7.25\nRotation=25.38\nCREATE\n"
      "Name=Earth\nCategory=Planet\nRadius=6.371\nParent=Sun\nDistant=149598\nPeriod=365.256\n"
      "Direction=3,0,-2\nScaleRate=2\nCREATE\n"
      "Name=Moon\nCategory=Moon\nRadius=1.7374\nParent=Earth\nDistant=384.4\nTextureName=Luna\n"
      "MeshName=Rock\nPeriodDirection=0,0,1\nCREATE\nEND\n";

  std::string dump;
  std::vector<std::string> before;
  {
    TestWorld world;
    world.SetSystemData(original);
    SolarSystemHandler& system = world.AddSystemRoot();
    world.Step(12);
    system.FileName = dumpPath;
    system.GenerateToFile = true;
    world.Step();
    EXPECT_FALSE(system.GenerateToFile);
    dump = testing::ReadFile(dumpPath);
    for (PlanetHandler* body : system.GetSceneObject().GetComponentsInChildren<PlanetHandler>()) {
      before.push_back(body->GetPlanetData());
    }

    // Dumping unchanged bodies again has to double the file, which shows that the dump appends and
    // does not overwrite.
    system.GenerateToFile = true;
    world.Step();
    EXPECT_EQ(testing::ReadFile(dumpPath), dump + dump);
  }
  // The dump holds plain records without stream markers. Loaded as it is, it would give no bodies,
  // since no CREATE closes a record.
  EXPECT_EQ(dump.find("CREATE"), std::string::npos);
  EXPECT_EQ(dump.find("END"), std::string::npos);
  EXPECT_NE(dump.find("Name=Earth\r\nCategory=Planet\r\n"), std::string::npos);

  // Turn the dump into a description: CREATE after each record, END at the end.
  std::string description;
  size_t start = 0;
  // A record ends in CR LF and is followed by a lone LF. The match starts at the CR, so end + 2
  // keeps the record's own line end and end + 3 steps over the lone LF. With start 0 and a match
  // at 40, 42 characters are copied and the next search begins at 43.
  for (size_t end; (end = dump.find("\r\n\n", start)) != std::string::npos; start = end + 3) {
    description += dump.substr(start, end + 2 - start) + "CREATE\n";
  }
  description += "END\n";

  TestWorld world;
  world.SetSystemData(description);
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(12);
  std::vector<std::string> after;
  for (PlanetHandler* body : system.GetSceneObject().GetComponentsInChildren<PlanetHandler>()) {
    after.push_back(body->GetPlanetData());
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(RegisteredNames(system), (Texts{"Sun", "Earth", "Moon"}));
}

TEST(Loader, DumpThatCannotBeWrittenSaysWhichFileAndWhy) {
  TestWorld world;
  world.SetSystemData(Records().Body("A").End());
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(12);
  // The folder is what is missing here, because a missing file alone would be created by the dump.
  system.FileName = (world.Dir().Path() / "no-such-folder" / "dump.txt").string();
  system.GenerateToFile = true;
  world.Step();
  // The request is cleared on failure too, so it is not repeated in the frames that follow.
  EXPECT_FALSE(system.GenerateToFile);
  const std::string& shown = world.Messages().back().text;
  EXPECT_NE(shown.find(system.FileName), std::string::npos) << shown;
  EXPECT_NE(shown.find("No such file"), std::string::npos) << shown;
}

// A parent is found only if it was registered before the record that names it. A later body, the
// body itself and an unknown name all fall back to the root; Child comes after Late and so finds
// it.
TEST(Loader, ParentsResolveAmongEarlierBodies) {
  TestWorld world;
  world.SetSystemData(Records()
                          .Body("Early", "Late")  // named before it exists
                          .Body("Late")
                          .Body("Self", "Self")
                          .Body("Lost", "Nowhere")
                          .Body("Child", "Late", 3)
                          .End());
  SolarSystemHandler& system = world.AddSystemRoot();
  world.Step(12);
  auto parentOf = [&](const char* name) {
    return system.FindTarget(name)->GetComponent<PlanetHandler>()->Parent.Get();
  };
  SceneObject* root = &system.GetSceneObject();
  EXPECT_EQ(parentOf("Early"), root);
  EXPECT_EQ(parentOf("Self"), root);
  EXPECT_EQ(parentOf("Lost"), root);
  EXPECT_EQ(parentOf("Child"), system.FindTarget("Late"));
}

}  // namespace
}  // namespace solar
