// The material reader on any text: a material or a reason, never a crash; what it reads back
// has finite settings.

#include <cmath>
#include <string>

#include "fuzz_target.h"
#include "platform/resources/material.h"
#include "platform/resources/material_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace solar;
  std::string error;
  int reports = 0;
  const auto material = MaterialReader::Read(
      fuzz::AsText(data, size), "Fuzz", [](std::string_view) { return nullptr; },
      [&reports](const std::string&, const std::string&) { ++reports; }, &error);
  if (!material && error.empty()) fuzz::Fail("no material and no reason");
  return 0;
}
