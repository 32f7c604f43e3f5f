// A system description loaded into the explorer and a few frames of it at the top time factor,
// drawn by the null back end: the load must end and every position, rotation and size (the
// ship's too) must stay a finite number; the system is then written out as text. The run steps
// only as long as the load takes, so that the fuzzer spends its time on descriptions rather
// than on frames that repeat the last one. The interface (panels, orbit lines, labels, the
// pointer's ray casts) is set aside while the load runs and shown for the last frames: it then
// meets every body the description made, without walking the whole interface again at every
// frame of the load (the better part of a run's time when it did).

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_target.h"
#include "platform/app/png_file.h"
#include "platform/ui/ui_text.h"
#include "support/explorer_run.h"
#include "system/solar_system_handler.h"

namespace {

// A store of one tiny asset of each kind that the description names. A kind found empty is
// looked for on the disk again at every lookup; one that holds something is listed once a run.
void WriteStore(const std::filesystem::path& store) {
  for (const char* kind : {"Texture", "Mesh", "Material"}) {
    std::filesystem::create_directories(store / kind);
  }
  std::ofstream(store / "Material" / "Fuzz.mat") << "shader lit\ncolor 0.5 0.5 0.5 1\n";
  std::ofstream(store / "Mesh" / "Fuzz.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  solar::Image pixel;
  pixel.width = pixel.height = 1;
  pixel.rgba = {128, 128, 128, 255};
  std::ofstream(store / "Texture" / "Fuzz.png", std::ios::binary) << solar::PngFile::Encode(pixel);
}

// One scratch folder per process, for the description file; removed at exit.
const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "solar-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) solar::fuzz::Fail("cannot make a scratch folder");
    std::atexit([] { std::filesystem::remove_all(Scratch()); });
    WriteStore(std::filesystem::path(pattern) / "store");
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// Ten records a frame and a few frames of refresh and reset. The shortest record ("CREATE" and
// its line end) is 7 bytes; twice the frames that many records take is the most a load of
// this size may take.
int MostLoadFrames(size_t bytes) {
  return 50 + static_cast<int>(bytes / 35);
}
constexpr std::string_view kLoaded = "Wellcome passengers!";

// Steps until the system says it is ready; false when it never does.
bool StepUntilLoaded(solar::testing::ExplorerRun& run, size_t bytes) {
  solar::SolarSystemHandler* system = run.System();
  if (system == nullptr || !system->TextObject) return false;
  for (int frame = 0; frame < MostLoadFrames(bytes); ++frame) {
    run.Step(1);
    if (system->TextObject->Text() == kLoaded) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace solar;
  const std::filesystem::path description = Scratch() / "system.txt";
  std::ofstream(description, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  testing::ExplorerRun run(Scratch() / "store", description, true);
  run.SetInterfaceShown(false);
  if (!StepUntilLoaded(run, size)) fuzz::Fail("the load did not end");
  if (std::string bad = run.FirstNonFinite(); !bad.empty()) fuzz::Fail("after loading: " + bad);
  run.SetInterfaceShown(true);
  run.TopTimeFactor();
  // At the top factor a frame moves a body by days: two frames reach what many would (the
  // first takes the new factor, the second moves by it again); more only repeat the same code.
  for (int i = 0; i < 2; ++i) {
    run.Step(1);
    if (std::string bad = run.FirstNonFinite(); !bad.empty()) fuzz::Fail("while running: " + bad);
  }
  run.System()->DumpText();
  return 0;
}
