// The user's time settings on Windows: the long time format pictures, and what Windows
// gives for the locale that LC_ALL names (Wine takes the user's locale from the host's
// locale variables, so each run of this suite checks one; see CMakeLists.txt).
#include "platform/time_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/long_time_format.h"

namespace rlwt {
namespace {

std::string Describe(const TimeLocale& l) {
  return "separator '" + l.separator + "', designators '" + l.amDesignator + "'/'" +
         l.pmDesignator + "', " + (l.twelveHour ? "12" : "24") + "-hour, " +
         (l.hourLeadingZero ? "leading zero" : "no leading zero") + ", designator " +
         (l.designatorFirst ? "first" : "last");
}

TEST(TimeLocaleFromLongTimeFormat, ReadsTheHourTheSeparatorAndTheDesignatorPlace) {
  struct Case {
    std::string picture, am, pm;
    TimeLocale expected;
  };
  const TimeLocale kNoLeadingZero{.hourLeadingZero = false};
  const Case cases[] = {
      {"HH:mm:ss", "", "", {}},
      {"H:mm:ss", "", "", kNoLeadingZero},
      {"h:mm:ss tt", "AM", "PM", {.twelveHour = true, .hourLeadingZero = false}},
      {"hh:mm:ss tt",
       "a.m.",
       "p.m.",
       {.amDesignator = "a.m.", .pmDesignator = "p.m.", .twelveHour = true}},
      {"tt h:mm:ss",
       "\xBF\xC0\xC0\xFC",
       "\xBF\xC0\xC8\xC4",  // Korean in code page 949
       {.amDesignator = "\xBF\xC0\xC0\xFC",
        .pmDesignator = "\xBF\xC0\xC8\xC4",
        .twelveHour = true,
        .hourLeadingZero = false,
        .designatorFirst = true}},
      {"H.mm.ss",
       "ap.",
       "ip.",
       {.separator = ".", .amDesignator = "ap.", .pmDesignator = "ip.", .hourLeadingZero = false}},
      {"HH' h 'mm", "", "", {.separator = " h "}},  // quoted literal text
      {"HH''mm", "", "", {.separator = "'"}},       // two quotes stand for one
      {"HH' o''clock 'mm", "", "", {.separator = " o'clock "}},
      {"HHmmss", "", "", {}},  // no separator: ":"
      {"HH", "", "", {}},      // no minutes: ":"
      {"", "", "", {}},        // no picture at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.picture + "'");
    EXPECT_EQ(Describe(TimeLocaleFromLongTimeFormat(c.picture, c.am, c.pm)), Describe(c.expected));
  }
}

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
    EXPECT_EQ(Describe(SystemTimeLocale()), Describe(c.expected));
    return;
  }
  FAIL() << "no expected settings for LC_ALL=" << named;
}

}  // namespace
}  // namespace rlwt
