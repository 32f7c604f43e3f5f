#pragma once

#include <string>
#include <string_view>

#include "platform/app/file_system.h"

namespace solar {

// Where stored preferences live between runs (a file on desktops, local storage in a browser).
// It keeps one text whole; Preferences decides what the text says.
class PreferencesBackend {
 public:
  struct Stored {
    enum class State { kNothing, kRead, kUnreadable };
    State state = State::kNothing;
    std::string text;
    // Why it could not be read, for kUnreadable.
    std::string error;
  };

  virtual ~PreferencesBackend() = default;

  virtual Stored Read() = 0;
  // Replaces the stored text as a whole: whatever interrupts it, the old or the new text stays.
  virtual FileWriteResult Write(std::string_view text) = 0;
  // Moves a damaged text out of the way so it can still be looked at; returns where it went,
  // or "" when it could not be kept.
  virtual std::string SetAside() = 0;
  // Where the preferences are kept, in words for a message.
  virtual std::string Where() const = 0;
};

}  // namespace solar
