// Cost of reading a system description: one parameter line, and whole loads through the
// headless runtime (ten records a frame, then the reset, ten bodies a frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bodies/planet_handler.h"
#include "foundation/object_handler.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/ui_text.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

// A description of `count` bodies: a star, planets round it and moons round the planets.
std::string MakeDescription(int count) {
  std::string text =
      "Name=Star\nCategory=Star\nRadius=695.7\nAxialTilt=0,0,7.25\nRotation=25.38\nCREATE\n";
  for (int i = 1; i < count; ++i) {
    const bool moon = i % 5 != 1;
    const std::string parent = moon ? "Planet" + std::to_string(i - (i - 1) % 5) : "Star";
    text += std::string("Name=") + (moon ? "Moon" : "Planet") + std::to_string(i) + "\n";
    text += std::string("Category=") + (moon ? "Moon" : "Planet") + "\n";
    text += "Radius=" + std::to_string(1 + i % 7) + ".25\nAxialTilt=0,0,23.44\nRotation=0.997\n";
    text += "Parent=" + parent + "\nDistant=" + std::to_string(1000 + i * 37) + "\n";
    text += "Period=365.256\nMaterialName=Planet\nCREATE\n";
  }
  return text + "END\n";
}

// A store like the shipped one in what a load asks of it: the sphere mesh, the planet material
// and a texture, so that every lookup goes through filled catalogues as in the program. (A
// store without a kind is searched on disk again at every lookup, which no shipped store is.)
class ScratchStore {
 public:
  ScratchStore()
      : root_(std::filesystem::temp_directory_path() /
              ("solar-load-bench-" + std::to_string(::getpid()))) {
    static constexpr char kPixelPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00"
        "\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78"
        "\x9c\x63\x68\x68\x68\xf8\x0f\x00\x05\x84\x02\x80\x8c\xcd\x66\x26\x00\x00\x00\x00\x49"
        "\x45\x4e\x44\xae\x42\x60\x82";
    for (const char* folder : {"Texture", "Mesh", "Material"}) {
      std::filesystem::create_directories(root_ / folder);
    }
    std::ofstream(root_ / "Mesh" / "Sphere-Hi.obj")
        << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";
    std::ofstream(root_ / "Texture" / "Star-Hi.png", std::ios::binary)
        << std::string(kPixelPng, sizeof(kPixelPng) - 1);
    std::ofstream(root_ / "Material" / "Planet-Hi.mat") << "shader lit\ncolor 0.6 0.6 0.6 1\n";
  }
  ~ScratchStore() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

class ScratchFile {
 public:
  explicit ScratchFile(const std::string& contents)
      : path_(std::filesystem::temp_directory_path() /
              ("solar-bench-" + std::to_string(std::hash<std::string>{}(contents)) + ".txt")) {
    std::ofstream(path_, std::ios::binary) << contents;
  }
  ~ScratchFile() { std::filesystem::remove(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void AddParameter(benchmark::State& state) {
  ResourceStore resources(std::filesystem::temp_directory_path());
  Runtime runtime(resources);
  SceneObject& object = runtime.GetScene().CreateObject("Creating");
  auto& body = object.AddComponent<PlanetHandler>();
  const std::vector<std::string> lines = {
      "Name=Earth",          "Category=Planet",   "Radius=6.371",   "AxialTilt=0,0,23.44",
      "Rotation=0.997271",   "Parent=Sun",        "Distant=149598", "Period=365.256",
      "MaterialName=Planet", "TextureName=Earth", "ScaleRate=1",    "ResulutionType=HI",
      "AsteroidaCount=400",  "Unknown=ignored"};
  for (auto _ : state) {
    for (const std::string& line : lines) body.AddParameter(line);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  // Seconds per line; shown in nanoseconds by the console reporter's unit prefixes.
  state.counters["per_line"] =
      benchmark::Counter(static_cast<double>(state.iterations() * lines.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AddParameter);

void LoadSystem(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const ScratchFile description(MakeDescription(records));
  const ScratchStore store;
  for (auto _ : state) {
    // The catalogues are shared and would keep the assets of the last iteration's store.
    ObjectHandler::ResetSharedSettings();
    Random::Seed(1);
    ResourceStore resources(store.Root());
    resources.OverrideText("SolarSystemData", description.Path());
    Runtime runtime(resources);
    SceneObject& textObject = runtime.GetScene().CreateObject("ProgressText");
    UiText& text = textObject.AddComponent<UiText>();
    bool welcomed = false;
    text.textChanged.push_back(
        [&](const std::string& m) { welcomed = m == "Wellcome passengers!"; });
    SceneObject& root = runtime.GetScene().CreateObject("SolarSystem");
    auto& system = root.AddComponent<SolarSystemHandler>();
    system.AutoGenerateByFile = true;
    system.AnimationEnabled = true;
    system.TextObject = &text;
    int frames = 0;
    while (!welcomed) {
      runtime.Frame(1.0f / 60.0f);
      ++frames;
    }
    if (static_cast<int>(system.Targets->Size()) != records) state.SkipWithError("bodies missing");
    state.counters["frames"] = frames;
  }
  ObjectHandler::ResetSharedSettings();
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(LoadSystem)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace solar

BENCHMARK_MAIN();
