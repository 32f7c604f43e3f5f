#pragma once

#include <functional>
#include <string>
#include <vector>

namespace solar {

// Expected failures the runtime meets (a missing resource, a refused path), each with a stable
// identity that tests and hosts can look for. The system itself reports nothing to the user.
struct Diagnostic {
  std::string id;
  std::string message;
};

class Diagnostics {
 public:
  void Report(std::string id, std::string message);
  const std::vector<Diagnostic>& All() const { return reported_; }
  bool Has(const std::string& id) const;
  // Called for every report as it happens (a host prints them).
  std::function<void(const Diagnostic&)> onReport;

 private:
  std::vector<Diagnostic> reported_;
};

}  // namespace solar
