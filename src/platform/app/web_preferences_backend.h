#pragma once

#include <string>

#include "platform/app/preferences_backend.h"

namespace solar {

// Stored preferences in the browser's local storage, under one key for the page's origin. Local
// storage replaces an item whole, so a closed tab leaves the old text or the new one.
class WebPreferencesBackend final : public PreferencesBackend {
 public:
  static constexpr const char* kKey = "solar.preferences";
  // Where a damaged text is set aside.
  static constexpr const char* kDamagedKey = "solar.preferences.damaged";

  Stored Read() override;
  FileWriteResult Write(std::string_view text) override;
  std::string SetAside() override;
  std::string Where() const override;
};

}  // namespace solar
