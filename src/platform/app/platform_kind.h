#pragma once

namespace solar {

// What kind of device the program runs on, as the host found out. The system may ask only this.
class PlatformKind {
 public:
  // An Android or iOS phone.
  static bool IsPhone() { return isPhone_; }
  static void SetPhone(bool isPhone) { isPhone_ = isPhone; }

 private:
  inline static bool isPhone_ = false;
};

}  // namespace solar
