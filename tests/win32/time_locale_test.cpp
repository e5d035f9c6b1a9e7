// The user's time settings on Windows: what Windows gives for the locale that LC_ALL names
// (Wine takes the user's locale from the host's locale variables, so each run of this suite
// checks one; see CMakeLists.txt).
#include "platform/time_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/time_locale_printer.h"

namespace rlwt {
namespace {

struct LocaleCase {
  const char* name;
  TimeLocale expected;
};

const LocaleCase kLocales[] = {
    {"en_US.UTF-8", {.twelveHour = true, .hourLeadingZero = false}},  // h:mm:ss tt
    {"de_DE.UTF-8", {}},                                              // HH:mm:ss
    {"fi_FI.UTF-8",                                                   // H.mm.ss
     {.separator = ".", .amDesignator = "ap.", .pmDesignator = "ip.", .hourLeadingZero = false}},
};

TEST(SystemTimeLocale, FollowsTheUsersRegionalSettings) {
  const char* named = std::getenv("LC_ALL");
  ASSERT_NE(named, nullptr) << "run with LC_ALL naming one of the locales of this test";
  for (const LocaleCase& c : kLocales) {
    if (std::string(named) != c.name) continue;
    EXPECT_EQ(SystemTimeLocale(), c.expected);
    return;
  }
  FAIL() << "no expected settings for LC_ALL=" << named;
}

}  // namespace
}  // namespace rlwt
