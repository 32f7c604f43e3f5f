#include "platform/app/file_preferences_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace solar {
namespace {

constexpr size_t kMostBytes = 1 << 20;

FileWriteResult Failure(const std::string& what) {
  return {false, what + ": " + std::strerror(errno)};
}

// Writes all of text to the descriptor, however the kernel splits it.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

FilePreferencesBackend::FilePreferencesBackend(std::string path) : path_(std::move(path)) {}

std::optional<std::string> FilePreferencesBackend::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return (folder / "solar" / "preferences.txt").string();
}

PreferencesBackend::Stored FilePreferencesBackend::Read() {
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) return {};
  std::ifstream file(path_, std::ios::binary);
  if (!file) return {Stored::State::kUnreadable, "", std::strerror(errno)};
  // Preferences are a few lines. Far more is no preferences file: it reads as cut off, and is
  // set aside like any damaged one, rather than filling the memory.
  std::string text(kMostBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) return {Stored::State::kUnreadable, "", std::strerror(errno)};
  text.resize(static_cast<size_t>(file.gcount()));
  return {Stored::State::kRead, std::move(text), ""};
}

FileWriteResult FilePreferencesBackend::Write(std::string_view text) {
  const std::filesystem::path path(path_);
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (error)
    return {false,
            "cannot make the folder " + path.parent_path().string() + ": " + error.message()};

  // One program writes its preferences at a time; a temporary file left by a killed run is
  // simply written over by the next.
  const std::string temporary = path_ + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Failure("cannot create " + temporary);
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    errno = written ? errno : savedErrno;
    FileWriteResult failed = Failure("cannot write " + temporary);
    ::unlink(temporary.c_str());
    return failed;
  }
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    FileWriteResult failed = Failure("cannot replace " + path_);
    ::unlink(temporary.c_str());
    return failed;
  }
  return {true, {}};
}

std::string FilePreferencesBackend::SetAside() {
  const std::string aside = path_ + ".damaged";
  if (::rename(path_.c_str(), aside.c_str()) != 0) return "";
  return aside;
}

}  // namespace solar
