#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace solar {

// What the user asked for on the command line.
struct Options {
  std::string scene = "Solar/Scenes/Login";
  std::optional<std::string> resources;
  std::optional<std::string> data;
  std::optional<uint32_t> seed;
  bool headless = false;
  int frames = 120;
  // --frames was given: the window host then also stops after that many frames.
  bool framesGiven = false;
  float dt = 1.0f / 60.0f;
  // --dt was given: the window host then also steps by dt instead of by the clock.
  bool dtGiven = false;
  // Run as a phone would: the phone levels and cheaper materials apply.
  bool phone = false;
  // Size of the headless framebuffer, pixels.
  int width = 1280;
  int height = 720;
  // Where the headless host writes the last frame as PNG.
  std::optional<std::string> screenshot;
  // A body to look at up close (until the ship flies the camera); empty for the whole system.
  std::string view;
  // Draw every body at the level it is dressed at, whatever its size on the screen.
  bool fullDetail = false;
  // How a screen without multisampling gets its sky: kept between frames (the default), left
  // out (black behind the bodies), or drawn whole in every frame; to measure what it costs.
  enum class Sky { kKept, kLeftOut, kEveryFrame };
  Sky sky = Sky::kKept;
  // Samples per pixel for multisampling (window, headless framebuffer, render textures);
  // 0 or 1 turns it off. Fewer are used where the device has fewer.
  int samples = 4;
  // --samples was given: it holds on every renderer. Otherwise a software renderer, where
  // multisampling costs nearly half of each frame, draws without it.
  bool samplesGiven = false;
  // Print frame-time and drawing figures at the end.
  bool stats = false;
  // Where a headless run writes a line for every frame: its times and the work it did.
  std::optional<std::string> frameLog;
  bool printMessages = false;
  bool printState = false;
  // Print every text the interface shows at the end, with where it shows.
  bool printUi = false;
  // An object whose centre's screen position (pixels, origin bottom left) is printed at the
  // end, where a pointer must go to reach it.
  std::optional<std::string> printScreen;
  std::optional<std::string> dump;
  // A file of input events replayed by frame in a headless run.
  std::optional<std::string> input;
  std::optional<std::string> checkData;
  // Sound: the window plays unless muted; a headless run only when asked.
  bool mute = false;
  bool audio = false;
  // Where the stored preferences live instead of the user's configuration folder.
  std::optional<std::string> prefs;
  bool help = false;
  bool version = false;

  // The date the system starts at, a UTC Julian date (--date); without it a window or a page
  // starts at the present moment and a headless run at the epoch, 1 January 2027, 0:00 UTC.
  std::optional<double> date;
  // --date now: the present moment, also in a headless run.
  bool dateNow = false;
};

struct UsageError {
  std::string message;
};

class CommandLine {
 public:
  // Reads the arguments after the program name.
  static std::variant<Options, UsageError> Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace solar
