#include "platform/input/key_names.h"

#include <algorithm>
#include <array>

namespace solar {
namespace {

constexpr std::array<std::string_view, 48> kNames = {
    "a",      "b",     "c",     "d",    "e",   "f",     "g",   "h",        "i",    "j",
    "k",      "l",     "m",     "n",    "o",   "p",     "q",   "r",        "s",    "t",
    "u",      "v",     "w",     "x",    "y",   "z",     "0",   "1",        "2",    "3",
    "4",      "5",     "6",     "7",    "8",   "9",     "up",  "down",     "left", "right",
    "escape", "space", "shift", "ctrl", "alt", "enter", "tab", "backspace"};

}  // namespace

std::span<const std::string_view> KeyNames::All() {
  return kNames;
}

bool KeyNames::IsKnown(std::string_view name) {
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

}  // namespace solar
