#pragma once

#include "platform/core/behaviour.h"

namespace solar {

// Starts the carousel game and the showcase afresh whenever its scene starts, and offers the
// buttons of the menu the showcase and the end of the program.
class ApplicationManager : public Behaviour {
 public:
  static constexpr const char* kResultScene = "Solar/Scenes/Result";

  // Stores planet_keep 1, planet_name "", planet_num 0 and pause_button 1, in that order.
  void Start() override;

  // Loads the showcase; while there is none the menu stays and a diagnostic says so.
  void Go3D();
  void Quit();
};

}  // namespace solar
