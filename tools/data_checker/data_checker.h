#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace solar {

// Reads a system description the way the loader does and reports every line that the loader
// would ignore or could not fully decode, with its line number and a plain reason, so a person
// writing a description can see what did not take.
class DataChecker {
 public:
  // Writes one line per problem, "line N: reason  | text", to out. Returns the number of problems.
  static int Check(std::string_view text, std::ostream& out);
  // Checks a file. Exit code: 0 when clean, 1 when there are problems or the file is unreadable
  // (the reason goes to err).
  static int CheckFile(const std::string& path, std::ostream& out, std::ostream& err);
};

}  // namespace solar
