/*
 * Collects text records in one growing string; Body, Line and Bodies append to it and return the
 * same object, so calls can be chained.
 */
#include "support/records.h"

#include <sstream>

namespace solar::testing {

Records& Records::Body(const std::string& name, const std::string& parent, float distant,
                       float radius) {
  std::ostringstream record;
  record << "Name=" << name << "\n";
  if (!parent.empty()) record << "Parent=" << parent << "\n";
  // Zero stands for no distance, so Body cannot write Distant=0; Line can.
  if (distant != 0.0f) record << "Distant=" << distant << "\n";
  record << "Radius=" << radius << "\nCREATE\n";
  text_ += record.str();
  return *this;
}

Records& Records::Line(const std::string& line) {
  text_ += line + "\n";
  return *this;
}

Records& Records::Bodies(int count) {
  for (int i = 1; i <= count; ++i) Body("Body" + std::to_string(i));
  return *this;
}

}  // namespace solar::testing
