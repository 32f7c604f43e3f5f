#pragma once

#include <string>
#include <vector>

namespace solar::testing {

// Builds system descriptions for tests, one record at a time.
class Records {
 public:
  // A record with a name, an optional parent and distance, closed by CREATE.
  Records& Body(const std::string& name, const std::string& parent = "", float distant = 0.0f,
                float radius = 1.0f);
  // Any line, as written.
  Records& Line(const std::string& line);
  // n bodies named Body1 ... Bodyn orbiting nothing in particular.
  Records& Bodies(int count);
  std::string End() const { return text_ + "END\n"; }
  std::string WithoutEnd() const { return text_; }

 private:
  std::string text_;
};

}  // namespace solar::testing
