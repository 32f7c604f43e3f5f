#pragma once

#include <string_view>

namespace solar {

class Runtime;

// What a behaviour may ask of the program as a whole: another scene in place of this one, or
// the end of the run.
class Application {
 public:
  // Replaces the current scene with the one registered under path, at the end of this frame;
  // objects marked to survive scene loads stay. When no scene has that path the current scene
  // stays, a "scene-missing" diagnostic says so, and the answer is false.
  static bool LoadScene(Runtime& runtime, std::string_view path);
  // Ends the run after this frame (the hosts stop their loops and exit normally).
  static void Quit(Runtime& runtime);
  // False where a program cannot end itself (a browser page), so a scene can hide its quit
  // button there.
  static bool CanQuit();
};

}  // namespace solar
