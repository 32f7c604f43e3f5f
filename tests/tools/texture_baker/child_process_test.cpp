#include "child_process.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace solar::baker {
namespace {

namespace fs = std::filesystem;

struct EndCase {
  const char* name;
  std::vector<std::string> argv;
  std::string problem;
};

class ChildProcessEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ChildProcessEnds, SaysHowTheProgramEnded) {
  EXPECT_EQ(ChildProcess::Run(GetParam().argv).problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ChildProcessEnds,
    ::testing::Values(EndCase{"ExitZero", {"true"}, ""},
                      EndCase{"ExitStatus", {"sh", "-c", "exit 3"}, "sh exited with status 3"},
                      EndCase{"Signal", {"sh", "-c", "kill -9 $$"}, "sh was stopped by signal 9"},
                      EndCase{"NotOnPath",
                              {"solar-no-such-program"},
                              "cannot start solar-no-such-program: No such file or directory"},
                      EndCase{"NothingToRun", {}, "no program to run"}),
    [](const auto& row) { return std::string(row.param.name); });

// What a shell would read as a second command, a substitution or a redirection reaches the
// program as one argument, in the folder asked for.
TEST(ChildProcess, PassesEachArgumentAsOneWordInTheFolder) {
  testing::TempDir dir;
  const std::string name = "a; touch owned $(touch owned2) > owned3 '\"";
  ASSERT_TRUE(ChildProcess::Run({"touch", name}, dir.Path()).Ok());
  EXPECT_TRUE(fs::exists(dir.Path() / name));
  for (const char* planted : {"owned", "owned2", "owned3", "a"}) {
    EXPECT_FALSE(fs::exists(dir.Path() / planted)) << planted;
  }
}

TEST(ChildProcess, PipesTheWriterIntoTheReader) {
  testing::TempDir dir;
  const fs::path out = dir.Path() / "out.txt";
  const auto piped = ChildProcess::Pipe({"printf", "%s", "one two"}, {"tee", out.string()});
  EXPECT_TRUE(piped.writer.Ok()) << piped.writer.problem;
  EXPECT_TRUE(piped.reader.Ok()) << piped.reader.problem;
  EXPECT_EQ(testing::ReadFile(out), "one two");
}

struct PipeCase {
  const char* name;
  std::vector<std::string> writer;
  std::vector<std::string> reader;
  std::string problem;
};

class ChildProcessPipeFailures : public ::testing::TestWithParam<PipeCase> {};

// A failing side never leaves the other waiting for input or for a reader.
TEST_P(ChildProcessPipeFailures, TellsWhichSideFailed) {
  EXPECT_EQ(ChildProcess::Pipe(GetParam().writer, GetParam().reader).Problem(), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, ChildProcessPipeFailures,
    ::testing::Values(
        PipeCase{"Writer", {"false"}, {"cat"}, "false exited with status 1"},
        PipeCase{"Reader", {"printf", "x"}, {"sh", "-c", "exit 2"}, "sh exited with status 2"},
        PipeCase{"Both",
                 {"false"},
                 {"sh", "-c", "cat; exit 4"},
                 "false exited with status 1; sh exited with status 4"},
        PipeCase{"ReaderCannotStart",
                 {"true"},
                 {"solar-no-such-program"},
                 "cannot start solar-no-such-program: No such file or directory"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar::baker
