#pragma once

#include <span>
#include <string_view>

namespace solar {

// The names keys go by in input files and queries: "a" to "z", "0" to "9", the arrows "up",
// "down", "left", "right", and "escape", "space", "shift", "ctrl", "alt", "enter", "tab",
// "backspace".
class KeyNames {
 public:
  static std::span<const std::string_view> All();
  static bool IsKnown(std::string_view name);
};

}  // namespace solar
