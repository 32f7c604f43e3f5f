// A system description loaded into the explorer and a few hundred frames of it at the top time
// factor, drawn by the null back end: the load must end and every position, rotation and size
// (the ship's too) must stay a finite number.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_target.h"
#include "support/explorer_run.h"
#include "system/solar_system_handler.h"

namespace {

// One scratch folder per process, for the description file; removed at exit.
const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "solar-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) solar::fuzz::Fail("cannot make a scratch folder");
    std::atexit([] { std::filesystem::remove_all(Scratch()); });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace solar;
  const std::filesystem::path description = Scratch() / "system.txt";
  std::ofstream(description, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  testing::ExplorerRun run(Scratch() / "store", description, true);
  // Ten records a frame: a few thousand bytes are loaded well within the first frames.
  run.Step(60);
  if (std::string bad = run.FirstNonFinite(); !bad.empty()) fuzz::Fail("after loading: " + bad);
  run.TopTimeFactor();
  for (int i = 0; i < 6; ++i) {
    run.Step(40);
    if (std::string bad = run.FirstNonFinite(); !bad.empty()) fuzz::Fail("while running: " + bad);
  }
  return 0;
}
