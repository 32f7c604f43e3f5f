#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace solar::baker {
namespace fs = std::filesystem;
namespace {

std::string ProgramName(const std::vector<std::string>& argv) {
  return argv.empty() ? std::string("nothing") : fs::path(argv.front()).filename().string();
}

// Starts argv[0] with its standard input from `input` and its output to `output` (-1: the null
// device for either), its complaints discarded. An empty text when it runs, else the problem.
std::string Spawn(const std::vector<std::string>& argv, int input, int output,
                  const fs::path& folder, pid_t& child) {
  if (argv.empty() || argv.front().empty()) return "no program to run";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) {
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const int error =
      posix_spawnp(&child, argv.front().c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return "cannot start " + ProgramName(argv) + ": " + std::strerror(error);
  return {};
}

// Waits for a started child; an empty text when it exited with status 0.
std::string Wait(pid_t child, const std::string& program) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return "cannot wait for " + program + ": " + std::strerror(errno);
  }
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    return code == 0 ? std::string() : program + " exited with status " + std::to_string(code);
  }
  if (WIFSIGNALED(status)) {
    return program + " was stopped by signal " + std::to_string(WTERMSIG(status));
  }
  return program + " ended without an exit status";
}

}  // namespace

ChildProcess::Outcome ChildProcess::Run(const std::vector<std::string>& argv,
                                        const fs::path& folder) {
  pid_t child = 0;
  std::string problem = Spawn(argv, -1, -1, folder, child);
  if (problem.empty()) problem = Wait(child, ProgramName(argv));
  return {problem};
}

std::string ChildProcess::PipeOutcome::Problem() const {
  if (writer.Ok()) return reader.problem;
  if (reader.Ok()) return writer.problem;
  return writer.problem + "; " + reader.problem;
}

ChildProcess::PipeOutcome ChildProcess::Pipe(const std::vector<std::string>& writer,
                                             const std::vector<std::string>& reader) {
  // Close-on-exec, so that neither child holds the other's end open and the reader sees the
  // end of its input when the writer exits.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    const std::string problem = std::string("cannot make a pipe: ") + std::strerror(errno);
    return {{problem}, {problem}};
  }
  pid_t writing = 0;
  pid_t reading = 0;
  std::string writerProblem = Spawn(writer, -1, ends[1], {}, writing);
  close(ends[1]);
  std::string readerProblem = Spawn(reader, ends[0], -1, {}, reading);
  close(ends[0]);
  if (writerProblem.empty()) writerProblem = Wait(writing, ProgramName(writer));
  if (readerProblem.empty()) readerProblem = Wait(reading, ProgramName(reader));
  return {{writerProblem}, {readerProblem}};
}

}  // namespace solar::baker
