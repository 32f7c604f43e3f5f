#pragma once

#include <string>

#include "app/command_line.h"

namespace solar {

// Runs a scene on the page's canvas in a browser (Emscripten, WebGL 2): one frame per animation
// frame of the browser, never blocking; the canvas fills its place on the page at the device
// pixel ratio and follows resizes and turns of the phone. Mouse and keys come through
// Emscripten's GLFW, fingers as touches; the store's higher texture levels are fetched as they
// are first drawn. Returns at once (the browser keeps the program running); with --frames N it
// stops after N frames, or when the scene quits, and then prints what --stats and
// --print-state ask for.
//
// The page reads the program through solar_messages() (the progress messages so far, one line
// each, as --print-messages prints them), solar_state() (what --print-state prints),
// solar_screen_point(NAME) (what --print-screen NAME prints) and solar_frame() (the frames
// run so far), and hears of the first drawn
// frame and of the end through Module.onSolarEvent(name).
class WebHost {
 public:
  static int Run(const Options& options, const std::string& resourcesDir);
};

}  // namespace solar
