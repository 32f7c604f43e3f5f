#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace solar {

// Expected failures the runtime meets (a missing resource, a refused path), each with a stable
// identity that tests and hosts can look for. The system itself reports nothing to the user.
struct Diagnostic {
  std::string id;
  std::string message;
};

// Reports may come from background work (a picture that fails to decode off the frame thread);
// they are taken one at a time.
class Diagnostics {
 public:
  void Report(std::string id, std::string message);
  const std::vector<Diagnostic>& All() const { return reported_; }
  bool Has(const std::string& id) const;
  // Called for every report as it happens (a host prints them).
  std::function<void(const Diagnostic&)> onReport;

 private:
  // A fresh lock for every copy: what it guards is copied, not the holding of it.
  struct Lock {
    Lock() = default;
    Lock(const Lock&) {}
    Lock& operator=(const Lock&) { return *this; }
    std::recursive_mutex mutex;
  };

  std::vector<Diagnostic> reported_;
  Lock reporting_;
};

}  // namespace solar
