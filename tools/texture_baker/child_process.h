#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace solar::baker {

// Other programs run without a shell: each argument reaches the program as one word, as it is,
// so no package, file or folder name can add a command, a redirection or an option of the
// shell's. The programs read nothing, their output and complaints are discarded, and the caller
// waits for them to end.
class ChildProcess {
 public:
  // How a run ended; `problem` says what went wrong in one line ("apt-get exited with status
  // 100", "tar was stopped by signal 9", "cannot start dpkg-deb: No such file or directory"),
  // and is empty when every program exited with status 0.
  struct Outcome {
    std::string problem;
    bool Ok() const { return problem.empty(); }
  };

  // Runs argv[0], looked up on PATH, with the rest as its arguments, in `folder` (empty: this
  // process's working folder).
  static Outcome Run(const std::vector<std::string>& argv,
                     const std::filesystem::path& folder = {});
  // How each of two piped programs ended.
  struct PipeOutcome {
    Outcome writer;
    Outcome reader;
    // Both problems when both failed, the writer's first.
    std::string Problem() const;
  };

  // Runs two programs side by side, what the first writes going to the second to read.
  static PipeOutcome Pipe(const std::vector<std::string>& writer,
                          const std::vector<std::string>& reader);
};

}  // namespace solar::baker
