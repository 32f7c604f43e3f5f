/*
 * Gives tests a folder of their own, a working directory that is put back at scope end and a way
 * to read a whole file.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>

namespace solar::testing {

TempDir::TempDir() {
  std::random_device entropy;
  const auto base = std::filesystem::temp_directory_path();
  // create_directory returns false when the folder exists, so a name already taken leads to
  // another draw; other errors throw.
  do {
    path_ = base / ("solar-test-" + std::to_string(entropy()));
  } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir() {
  // With an error code, remove_all does not throw file system errors out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& contents) const {
  const auto file = path_ / name;
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& path)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(path);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  std::filesystem::current_path(previous_);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  // A file that cannot be opened gives an empty string, just as an empty file does.
  contents << in.rdbuf();
  return contents.str();
}

}  // namespace solar::testing
