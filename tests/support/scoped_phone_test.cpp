/*
 * Checks that nested phone and desktop scopes each put back the kind they found on entry, not a
 * fixed default.
 */
#include "support/scoped_phone.h"

#include <gtest/gtest.h>

namespace solar::testing {
namespace {

TEST(ScopedPhoneTest, NestedScopesPutBackWhatWasThere) {
  PlatformKind::SetPhone(false);
  {
    ScopedPhone phone;
    EXPECT_TRUE(PlatformKind::IsPhone());
    {
      ScopedPhone desktop(false);
      EXPECT_FALSE(PlatformKind::IsPhone());
    }
    EXPECT_TRUE(PlatformKind::IsPhone());
  }
  EXPECT_FALSE(PlatformKind::IsPhone());
}

}  // namespace
}  // namespace solar::testing
