#include "app/frame_log.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace solar {
namespace {

// The log's lines as maps from the header's column names to the values under them; a frame
// marked as a spike gets "spike" = "yes".
std::vector<std::map<std::string, std::string>> Rows(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  std::istringstream header(line);
  std::vector<std::string> names;
  for (std::string name; header >> name;) {
    if (name != "#") names.push_back(name);
  }
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (const std::string& name : names) fields >> row[name];
    std::string mark;
    if (fields >> mark) row["spike"] = mark == "spike" ? "yes" : mark;
  }
  return rows;
}

FrameLog::Frame Wall(double ms) {
  FrameLog::Frame frame;
  frame.wallMs = ms;
  return frame;
}

// Frames of the first second are not marked however slow (the load), a later one over twice
// the median is, one at twice exactly is not; each begins where the frames before it end.
TEST(FrameLogTest, MarksFramesOverTwiceTheMedianAfterTheFirstSecond) {
  FrameLog log;
  for (double ms : {700.0, 400.0, 10.0, 10.0, 21.0, 10.0, 20.0, 10.0, 10.0, 35.0}) {
    log.Add(Wall(ms));
  }
  const auto rows = Rows(log.Text(1000.0));
  ASSERT_EQ(rows.size(), 10u);
  std::vector<std::string> marked;
  for (const auto& row : rows) {
    if (row.contains("spike")) marked.push_back(row.at("frame"));
  }
  EXPECT_EQ(marked, (std::vector<std::string>{"4", "9"}));
  EXPECT_EQ(rows[0].at("start_ms"), "0.00");
  EXPECT_EQ(rows[2].at("start_ms"), "1100.00");
  EXPECT_EQ(rows[9].at("over_median"), "3.50");
}

// Each figure lands under its own name.
TEST(FrameLogTest, PutsEachFigureUnderItsColumn) {
  FrameLog::Frame frame{.wallMs = 30.0,
                        .updateMs = 1.5,
                        .submitMs = 12.25,
                        .cpuMs = 28.0,
                        .threadCpuMs = 20.5,
                        .work = {.drawCalls = 90,
                                 .skyBands = 2,
                                 .skiesDrawn = 1,
                                 .programsBuilt = 3,
                                 .meshesUploaded = 4,
                                 .picturesUploaded = 5,
                                 .pictureBytes = 6 * 1024,
                                 .pictureStorage = 8,
                                 .renderTargetsMade = 7}};
  FrameLog log;
  log.Add(frame);
  const auto rows = Rows(log.Text(1000.0));
  ASSERT_EQ(rows.size(), 1u);
  const std::map<std::string, std::string> expected = {{"frame", "0"},
                                                       {"start_ms", "0.00"},
                                                       {"wall_ms", "30.00"},
                                                       {"update_ms", "1.50"},
                                                       {"submit_ms", "12.25"},
                                                       {"cpu_ms", "28.00"},
                                                       {"thread_cpu_ms", "20.50"},
                                                       {"sky_bands", "2"},
                                                       {"skies", "1"},
                                                       {"programs", "3"},
                                                       {"meshes", "4"},
                                                       {"pictures", "5"},
                                                       {"picture_kb", "6"},
                                                       {"storage", "8"},
                                                       {"render_targets", "7"},
                                                       {"draws", "90"},
                                                       {"over_median", "1.00"}};
  EXPECT_EQ(rows[0], expected);
}

}  // namespace
}  // namespace solar
