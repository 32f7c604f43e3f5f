// The data checker on any text: it must end, and say as many problems as it writes lines.

#include <sstream>
#include <string>

#include "data_checker/data_checker.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ostringstream out;
  const int problems = solar::DataChecker::Check(solar::fuzz::AsText(data, size), out);
  const std::string report = out.str();
  int lines = 0;
  for (char c : report) lines += c == '\n' ? 1 : 0;
  if (problems != lines) solar::fuzz::Fail("the count and the report differ");
  return 0;
}
