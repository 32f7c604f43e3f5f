#include "platform/app/preferences.h"

#include <variant>

#include "platform/app/preferences_text.h"
#include "platform/core/diagnostics.h"

namespace solar {
namespace {

struct Store {
  PreferenceValues values;
  std::unique_ptr<PreferencesBackend> backend;
  Diagnostics* diagnostics = nullptr;
  bool changed = false;
  // The last write failed and nothing changed since: no point in trying every frame.
  bool lastWriteFailed = false;
  bool reportedUnwritable = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

void Report(const char* id, const std::string& message) {
  if (Diagnostics* diagnostics = TheStore().diagnostics) diagnostics->Report(id, message);
}

}  // namespace

void Preferences::Open(std::unique_ptr<PreferencesBackend> backend, Diagnostics* diagnostics) {
  Reset();
  Store& store = TheStore();
  store.backend = std::move(backend);
  store.diagnostics = diagnostics;
  if (!store.backend) return;

  const std::string where = store.backend->Where();
  PreferencesBackend::Stored stored = store.backend->Read();
  if (stored.state == PreferencesBackend::Stored::State::kUnreadable) {
    Report("prefs-unreadable", "cannot read the preferences " + where + ": " + stored.error +
                                   "; starting with defaults");
    return;
  }
  if (stored.state == PreferencesBackend::Stored::State::kNothing) return;
  auto parsed = PreferencesText::Parse(stored.text);
  if (auto* error = std::get_if<PreferencesText::ParseError>(&parsed)) {
    const std::string aside = store.backend->SetAside();
    Report("prefs-damaged",
           "the preferences " + where + " are damaged (line " + std::to_string(error->line) + ": " +
               error->reason + "); " +
               (aside.empty() ? "they will be written anew" : "set aside as " + aside) +
               ", starting with defaults");
    return;
  }
  store.values = std::get<PreferenceValues>(std::move(parsed));
}

void Preferences::Close() {
  TheStore().lastWriteFailed = false;
  Save();
  Reset();
}

void Preferences::Reset() {
  TheStore() = Store{};
}

int32_t Preferences::GetInt(std::string_view key) {
  const PreferenceValues& values = TheStore().values;
  auto it = values.find(key);
  if (it == values.end()) return 0;
  const auto* number = std::get_if<int32_t>(&it->second);
  return number != nullptr ? *number : 0;
}

std::string Preferences::GetString(std::string_view key) {
  const PreferenceValues& values = TheStore().values;
  auto it = values.find(key);
  if (it == values.end()) return "";
  const auto* text = std::get_if<std::string>(&it->second);
  return text != nullptr ? *text : "";
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void Preferences::Set(std::string_view key, PreferenceValue value) {
  Store& store = TheStore();
  auto it = store.values.find(key);
  if (it != store.values.end()) {
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    store.values.emplace(std::string(key), std::move(value));
  }
  store.changed = true;
  store.lastWriteFailed = false;
}

bool Preferences::HasKey(std::string_view key) {
  return TheStore().values.contains(key);
}

const PreferenceValues& Preferences::All() {
  return TheStore().values;
}

bool Preferences::HasUnsavedChanges() {
  return TheStore().changed;
}

void Preferences::Save() {
  Store& store = TheStore();
  if (!store.changed || !store.backend || store.lastWriteFailed) return;
  const FileWriteResult written = store.backend->Write(PreferencesText::Write(store.values));
  if (written.ok) {
    store.changed = false;
    return;
  }
  store.lastWriteFailed = true;
  if (store.reportedUnwritable) return;
  store.reportedUnwritable = true;
  Report("prefs-unwritable", "cannot keep the preferences in " + store.backend->Where() + " (" +
                                 written.error + "); keeping them in memory for this run");
}

}  // namespace solar
