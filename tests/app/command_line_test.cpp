#include "app/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace solar {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
  const auto parsed = CommandLine::Parse({});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const Options& o = std::get<Options>(parsed);
  EXPECT_EQ(o.scene, "Solar/Scenes/Login");
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dt, 1.0f / 60.0f);
  EXPECT_FALSE(o.resources.has_value());
  EXPECT_FALSE(o.data.has_value());
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.phone);
  EXPECT_FALSE(o.printMessages);
  EXPECT_FALSE(o.printState);
  EXPECT_FALSE(o.dump.has_value());
  EXPECT_FALSE(o.checkData.has_value());
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.framesGiven);
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  EXPECT_FALSE(o.screenshot.has_value());
  EXPECT_FALSE(o.stats);
  EXPECT_EQ(o.samples, 4);
  EXPECT_FALSE(o.samplesGiven);
}

struct OptionRow {
  const char* name;
  Args args;
  // Puts into the defaults what the arguments should change.
  std::function<void(Options&)> expect;
};

// Options compared field by field, so that an option that sets the wrong field shows.
void ExpectSameOptions(const Options& actual, const Options& expected) {
  EXPECT_EQ(actual.scene, expected.scene);
  EXPECT_EQ(actual.resources, expected.resources);
  EXPECT_EQ(actual.data, expected.data);
  EXPECT_EQ(actual.seed, expected.seed);
  EXPECT_EQ(actual.headless, expected.headless);
  EXPECT_EQ(actual.phone, expected.phone);
  EXPECT_EQ(actual.frames, expected.frames);
  EXPECT_EQ(actual.dt, expected.dt);
  EXPECT_EQ(actual.printMessages, expected.printMessages);
  EXPECT_EQ(actual.printState, expected.printState);
  EXPECT_EQ(actual.printUi, expected.printUi);
  EXPECT_EQ(actual.dump, expected.dump);
  EXPECT_EQ(actual.checkData, expected.checkData);
  EXPECT_EQ(actual.help, expected.help);
  EXPECT_EQ(actual.version, expected.version);
  EXPECT_EQ(actual.framesGiven, expected.framesGiven);
  EXPECT_EQ(actual.width, expected.width);
  EXPECT_EQ(actual.height, expected.height);
  EXPECT_EQ(actual.screenshot, expected.screenshot);
  EXPECT_EQ(actual.stats, expected.stats);
  EXPECT_EQ(actual.frameLog, expected.frameLog);
  EXPECT_EQ(actual.view, expected.view);
  EXPECT_EQ(actual.samples, expected.samples);
  EXPECT_EQ(actual.samplesGiven, expected.samplesGiven);
  EXPECT_EQ(actual.prefs, expected.prefs);
  EXPECT_EQ(actual.fullDetail, expected.fullDetail);
  EXPECT_EQ(actual.sky, expected.sky);
  EXPECT_EQ(actual.mute, expected.mute);
  EXPECT_EQ(actual.audio, expected.audio);
  // Within a millisecond.
  ASSERT_EQ(actual.date.has_value(), expected.date.has_value());
  if (actual.date) {
    EXPECT_NEAR(*actual.date, *expected.date, 1e-8);
  }
  EXPECT_EQ(actual.dateNow, expected.dateNow);
}

class OptionTest : public ::testing::TestWithParam<OptionRow> {};

TEST_P(OptionTest, SetsItsFieldOnly) {
  const auto parsed = CommandLine::Parse(GetParam().args);
  ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<UsageError>(parsed).message;
  Options expected;
  GetParam().expect(expected);
  ExpectSameOptions(std::get<Options>(parsed), expected);
}

const OptionRow kOptionRows[] = {
    {"scene",
     {"--scene", "Solar/Scenes/Other"},
     [](Options& o) { o.scene = "Solar/Scenes/Other"; }},
    {"resources", {"--resources", "/tmp/res"}, [](Options& o) { o.resources = "/tmp/res"; }},
    {"data", {"--data", "system.txt"}, [](Options& o) { o.data = "system.txt"; }},
    {"seed", {"--seed", "42"}, [](Options& o) { o.seed = 42u; }},
    {"seed_zero", {"--seed", "0"}, [](Options& o) { o.seed = 0u; }},
    {"seed_largest", {"--seed", "4294967295"}, [](Options& o) { o.seed = 4294967295u; }},
    {"headless", {"--headless"}, [](Options& o) { o.headless = true; }},
    {"phone", {"--headless", "--phone"}, [](Options& o) { o.headless = o.phone = true; }},
    {"frames",
     {"--frames", "300"},
     [](Options& o) {
       o.frames = 300;
       o.framesGiven = true;
     }},
    {"frames_zero",
     {"--frames", "0"},
     [](Options& o) {
       o.frames = 0;
       o.framesGiven = true;
     }},
    {"dt", {"--dt", "0.5"}, [](Options& o) { o.dt = 0.5f; }},
    {"dt_exponent", {"--dt", "1e-3"}, [](Options& o) { o.dt = 0.001f; }},
    {"print_messages", {"--print-messages"}, [](Options& o) { o.printMessages = true; }},
    {"print_state", {"--print-state"}, [](Options& o) { o.printState = true; }},
    {"print_ui", {"--print-ui"}, [](Options& o) { o.printUi = true; }},
    {"dump", {"--dump", "out.txt"}, [](Options& o) { o.dump = "out.txt"; }},
    {"check_data", {"--check-data", "in.txt"}, [](Options& o) { o.checkData = "in.txt"; }},
    {"help", {"--help"}, [](Options& o) { o.help = true; }},
    {"size",
     {"--size", "640x360"},
     [](Options& o) {
       o.width = 640;
       o.height = 360;
     }},
    {"size_one_pixel",
     {"--size", "1x1"},
     [](Options& o) {
       o.width = 1;
       o.height = 1;
     }},
    {"screenshot", {"--screenshot", "out.png"}, [](Options& o) { o.screenshot = "out.png"; }},
    {"frame_log", {"--frame-log", "frames.txt"}, [](Options& o) { o.frameLog = "frames.txt"; }},
    {"stats", {"--stats"}, [](Options& o) { o.stats = true; }},
    {"samples",
     {"--samples", "8"},
     [](Options& o) {
       o.samples = 8;
       o.samplesGiven = true;
     }},
    {"samples_off",
     {"--samples", "0"},
     [](Options& o) {
       o.samples = 0;
       o.samplesGiven = true;
     }},
    // Given as the default is, it still holds on a software renderer.
    {"samples_as_default",
     {"--samples", "4"},
     [](Options& o) {
       o.samples = 4;
       o.samplesGiven = true;
     }},
    {"view", {"--view", "Saturn Rings"}, [](Options& o) { o.view = "Saturn Rings"; }},
    {"help_short", {"-h"}, [](Options& o) { o.help = true; }},
    {"version", {"--version"}, [](Options& o) { o.version = true; }},
    {"prefs", {"--prefs", "p.txt"}, [](Options& o) { o.prefs = "p.txt"; }},
    {"detail_full", {"--detail", "full"}, [](Options& o) { o.fullDetail = true; }},
    {"detail_screen", {"--detail", "screen"}, [](Options&) {}},
    {"sky_kept", {"--sky", "kept"}, [](Options&) {}},
    {"sky_off", {"--sky", "off"}, [](Options& o) { o.sky = Options::Sky::kLeftOut; }},
    {"sky_every", {"--sky", "every"}, [](Options& o) { o.sky = Options::Sky::kEveryFrame; }},
    {"mute", {"--mute"}, [](Options& o) { o.mute = true; }},
    {"audio", {"--headless", "--audio"}, [](Options& o) { o.headless = o.audio = true; }},
    // Julian dates from the almanac's tables.
    {"date", {"--date", "2027-08-02T10:07Z"}, [](Options& o) { o.date = 2461619.92152777777; }},
    {"date_first", {"--date", "1800-01-01T00:00Z"}, [](Options& o) { o.date = 2378496.5; }},
    {"date_last", {"--date", "2201-01-01T00:00Z"}, [](Options& o) { o.date = 2524958.5; }},
    {"date_now", {"--date", "now"}, [](Options& o) { o.dateNow = true; }},
    {"all_together",
     {"--headless", "--frames", "5", "--dt", "0.25", "--seed", "7", "--print-state", "--data",
      "d.txt", "--print-messages", "--dump", "o.txt", "--resources", "r", "--scene", "S"},
     [](Options& o) {
       o.headless = true;
       o.frames = 5;
       o.framesGiven = true;
       o.dt = 0.25f;
       o.seed = 7u;
       o.printState = true;
       o.data = "d.txt";
       o.printMessages = true;
       o.dump = "o.txt";
       o.resources = "r";
       o.scene = "S";
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, OptionTest, ::testing::ValuesIn(kOptionRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct ErrorRow {
  const char* name;
  Args args;
};

class UsageErrorTest : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(UsageErrorTest, IsRejectedWithAMessage) {
  const auto parsed = CommandLine::Parse(GetParam().args);
  ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
  EXPECT_FALSE(std::get<UsageError>(parsed).message.empty());
}

const ErrorRow kErrorRows[] = {
    {"unknown_option", {"--window"}},
    {"unknown_option_after_good_ones", {"--headless", "--frames", "3", "--fast"}},
    {"plain_word", {"scene"}},
    {"single_dash", {"-x"}},
    {"option_in_upper_case", {"--HEADLESS"}},
    {"empty_argument", {""}},
    {"scene_without_value", {"--scene"}},
    {"resources_without_value", {"--resources"}},
    {"data_without_value", {"--data"}},
    {"dump_without_value", {"--dump"}},
    {"check_data_without_value", {"--check-data"}},
    {"seed_without_value", {"--seed"}},
    {"frames_without_value", {"--headless", "--frames"}},
    {"dt_without_value", {"--dt"}},
    {"frames_negative", {"--frames", "-1"}},
    {"frames_letters", {"--frames", "ten"}},
    {"frames_trailing_letters", {"--frames", "10x"}},
    {"frames_fraction", {"--frames", "1.5"}},
    {"frames_too_big", {"--frames", "99999999999"}},
    {"frames_empty", {"--frames", ""}},
    {"dt_zero", {"--dt", "0"}},
    {"dt_negative", {"--dt", "-0.01"}},
    {"dt_nan", {"--dt", "nan"}},
    {"dt_infinite", {"--dt", "inf"}},
    {"dt_letters", {"--dt", "fast"}},
    {"seed_negative", {"--seed", "-1"}},
    {"seed_too_big", {"--seed", "4294967296"}},
    {"seed_far_too_big", {"--seed", "99999999999999999999"}},
    {"seed_letters", {"--seed", "abc"}},
    {"seed_fraction", {"--seed", "1.5"}},
    {"size_without_value", {"--size"}},
    {"size_without_x", {"--size", "1280"}},
    {"size_zero_width", {"--size", "0x720"}},
    {"size_negative_height", {"--size", "1280x-720"}},
    {"size_too_large", {"--size", "9000x100"}},
    {"size_letters", {"--size", "widexhigh"}},
    {"size_trailing_x", {"--size", "1280x"}},
    {"size_upper_case_x", {"--size", "1280X720"}},
    {"screenshot_without_value", {"--screenshot"}},
    {"frame_log_without_value", {"--frame-log"}},
    {"view_without_value", {"--view"}},
    {"samples_without_value", {"--samples"}},
    {"samples_negative", {"--samples", "-4"}},
    {"samples_too_many", {"--samples", "17"}},
    {"samples_letters", {"--samples", "four"}},
    {"detail_without_value", {"--detail"}},
    {"detail_unknown_word", {"--detail", "high"}},
    {"sky_without_value", {"--sky"}},
    {"sky_unknown_word", {"--sky", "none"}},
    {"date_without_value", {"--date"}},
    {"date_without_zone", {"--date", "2027-08-02T10:07"}},
    {"date_without_time", {"--date", "2027-08-02"}},
    {"date_no_such_day", {"--date", "2027-02-29T00:00Z"}},
    {"date_before_the_range", {"--date", "1799-12-31T23:59Z"}},
    {"date_after_the_range", {"--date", "2201-01-01T00:01Z"}},
    {"date_word", {"--date", "today"}},
    {"date_now_upper_case", {"--date", "NOW"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, UsageErrorTest, ::testing::ValuesIn(kErrorRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace solar
