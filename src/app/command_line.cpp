/*
 * Turns the program's arguments into an Options value or the text of the first error. Parse builds
 * two tables over one local Options, one of options that consume the next argument and one of
 * plain switches, then walks the arguments once and lets the matching entry write its field. Range
 * checks sit in the setters, so the hosts receive numbers already within the limits the error
 * texts state. Usage is a separate fixed text, which has to be kept in step with the two tables by
 * hand.
 */
#include "app/command_line.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/core/char_conv.h"
#include "system/sky_clock.h"
#include "system/utc_date.h"

namespace solar {
namespace {

// Accepts the text only when the number takes up all of it: "12px" stops at the p, so end falls
// short of the text's end and the result is empty rather than 12.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  auto [end, error] = FromChars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: solar [--scene PATH] [--resources DIR] [--data FILE] [--seed N]\n"
         "             [--headless [--frames N] [--dt S] [--size WxH] [--screenshot FILE.png]\n"
         "                         [--input FILE] [--frame-log FILE]]\n"
         "             [--view NAME] [--phone] [--print-messages] [--print-state] [--dump FILE]\n"
         "             [--print-screen NAME] [--print-ui] [--detail full|screen] [--samples N]\n"
         "             [--stats] [--prefs FILE] [--mute] [--audio] [--sky kept|off|every]\n"
         "             [--date YYYY-MM-DDTHH:MMZ|now]  (UTC, 1800-01-01T00:00Z to "
         "2201-01-01T00:00Z)\n"
         "       solar --check-data FILE\n"
         "       solar --help\n"
         "       solar --version\n";
}

std::variant<Options, UsageError> CommandLine::Parse(const std::vector<std::string>& args) {
  Options options;
  using Setter = std::function<std::optional<std::string>(const std::string&)>;
  // Options that take a value; each setter returns an error text or nothing.
  auto text = [](auto& field) {
    // The returned setter refers to the field inside options, not to a copy, so it stays valid
    // after text returns but must not outlive options. The field's type is deduced, so one helper
    // serves plain strings and optional ones, and assigning to an optional marks it as given.
    return [&field](const std::string& v) -> std::optional<std::string> {
      field = v;
      return std::nullopt;
    };
  };
  const std::map<std::string, Setter> valued = {
      {"--scene", text(options.scene)},
      {"--resources", text(options.resources)},
      {"--data", text(options.data)},
      {"--dump", text(options.dump)},
      {"--input", text(options.input)},
      {"--screenshot", text(options.screenshot)},
      {"--frame-log", text(options.frameLog)},
      {"--view", text(options.view)},
      {"--print-screen", text(options.printScreen)},
      {"--size",
       [&](const std::string& v) -> std::optional<std::string> {
         // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2"
         // for the height, which ParseNumber refuses. Without an x both halves are empty and the
         // same error text covers the case.
         const size_t x = v.find('x');
         auto width = x == std::string::npos ? std::nullopt : ParseNumber<int>(v.substr(0, x));
         auto height = x == std::string::npos ? std::nullopt : ParseNumber<int>(v.substr(x + 1));
         if (!width || !height || *width < 1 || *height < 1 || *width > 8192 || *height > 8192) {
           return "--size takes WIDTHxHEIGHT in pixels, each from 1 to 8192, e.g. 1280x720";
         }
         options.width = *width;
         options.height = *height;
         return std::nullopt;
       }},
      {"--check-data", text(options.checkData)},
      {"--prefs", text(options.prefs)},
      {"--detail",
       [&](const std::string& v) -> std::optional<std::string> {
         if (v != "full" && v != "screen") {
           return "--detail takes full (every body at its own level) or screen (the default)";
         }
         options.fullDetail = v == "full";
         return std::nullopt;
       }},
      {"--sky",
       [&](const std::string& v) -> std::optional<std::string> {
         if (v != "kept" && v != "off" && v != "every") {
           return "--sky takes kept (the default), off (left out) or every (drawn whole in "
                  "every frame)";
         }
         // The test above leaves three words, so whatever is neither kept nor off must be every. A
         // fourth word needs a change in both places.
         options.sky = v == "kept"  ? Options::Sky::kKept
                       : v == "off" ? Options::Sky::kLeftOut
                                    : Options::Sky::kEveryFrame;
         return std::nullopt;
       }},
      {"--seed",
       [&](const std::string& v) -> std::optional<std::string> {
         // The type sets the range named in the error: a number too big for 32 bits does not
         // parse.
         options.seed = ParseNumber<uint32_t>(v);
         if (!options.seed) return "--seed takes a whole number from 0 to 4294967295";
         return std::nullopt;
       }},
      {"--frames",
       [&](const std::string& v) -> std::optional<std::string> {
         auto frames = ParseNumber<int>(v);
         if (!frames || *frames < 0) return "--frames takes a whole number of frames, 0 or more";
         options.frames = *frames;
         options.framesGiven = true;
         return std::nullopt;
       }},
      {"--samples",
       [&](const std::string& v) -> std::optional<std::string> {
         auto samples = ParseNumber<int>(v);
         if (!samples || *samples < 0 || *samples > 16) {
           return "--samples takes a number of samples per pixel from 0 to 16 (0 or 1: none)";
         }
         options.samples = *samples;
         options.samplesGiven = true;
         return std::nullopt;
       }},
      {"--date",
       [&](const std::string& v) -> std::optional<std::string> {
         // The word now is settled before the date parser sees it, which would refuse it. Only the
         // wish is recorded here; the clock is read later, when a scene is attached.
         options.dateNow = v == "now";
         if (options.dateNow) return std::nullopt;
         options.date = UtcDate::Parse(v);
         // Both limits are themselves allowed. The empty check has to come first, since the
         // comparisons read the value.
         if (!options.date || *options.date < SkyClock::kFirst || *options.date > SkyClock::kLast) {
           return "--date takes a UTC date and time YYYY-MM-DDTHH:MMZ from 1800-01-01T00:00Z to "
                  "2201-01-01T00:00Z, or now";
         }
         return std::nullopt;
       }},
      {"--dt",
       [&](const std::string& v) -> std::optional<std::string> {
         auto dt = ParseNumber<float>(v);
         // The finite check matters for NaN: it is neither <= 0 nor > 10, so the range tests alone
         // would let it through.
         if (!dt || !std::isfinite(*dt) || *dt <= 0.0f || *dt > 10.0f) {
           return "--dt takes a frame time in seconds, above 0 and at most 10";
         }
         options.dt = *dt;
         options.dtGiven = true;
         return std::nullopt;
       }},
  };
  const std::map<std::string, bool*> flags = {
      {"--headless", &options.headless},
      {"--phone", &options.phone},
      {"--print-messages", &options.printMessages},
      {"--print-state", &options.printState},
      {"--print-ui", &options.printUi},
      {"--stats", &options.stats},
      {"--mute", &options.mute},
      {"--audio", &options.audio},
      {"--help", &options.help},
      {"-h", &options.help},
      {"--version", &options.version},
  };

  // An option's value is taken as it stands, even if it looks like an option: "--view --phone"
  // sets the view to "--phone" and leaves the phone switch off. The first error ends the walk, and
  // the options read so far are dropped.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (auto flag = flags.find(arg); flag != flags.end()) {
      *flag->second = true;
      continue;
    }
    auto setter = valued.find(arg);
    if (setter == valued.end()) return UsageError{"unknown option " + arg};
    if (i + 1 >= args.size()) return UsageError{arg + " needs a value"};
    // The increment steps over the value, so the loop does not read it as an option; the check
    // above guarantees that it exists.
    if (auto error = setter->second(args[++i])) return UsageError{*error};
  }
  return options;
}

}  // namespace solar
