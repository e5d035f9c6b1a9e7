// Reading and showing times of day in the user's time settings.
#include "control/time_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "tests/support/time_locale_printer.h"

namespace rlwt {
namespace {

// Gives milliseconds since midnight: At(22, 30, 0) = ((22*60+30)*60+0)*1000 = 81,000,000, and the
// largest value used, At(23, 59, 59), fits in int32.
constexpr std::int32_t At(int hours, int minutes, int seconds) {
  return ((hours * 60 + minutes) * 60 + seconds) * 1000;
}

// UTF-8 for the Japanese designators; both begin with the same three bytes.
const Bytes kGozen = "\xE5\x8D\x88\xE5\x89\x8D";
const Bytes kGogo = "\xE5\x8D\x88\xE5\xBE\x8C";

const TimeLocale kC{};
const TimeLocale kDotted{.separator = ".", .amDesignator = "a.m.", .pmDesignator = "p.m."};
const TimeLocale kJapanese{.amDesignator = kGozen, .pmDesignator = kGogo};
const TimeLocale kTwelveHour{.twelveHour = true, .hourLeadingZero = false};
// Keeps the default leading zero on a 12-hour clock, so 19:05:09 prints as 07.05.09 after the
// designator.
const TimeLocale kDesignatorFirst{.separator = ".",
                                  .amDesignator = kGozen,
                                  .pmDesignator = kGogo,
                                  .twelveHour = true,
                                  .designatorFirst = true};
const TimeLocale kNoLeadingZero{.hourLeadingZero = false};

// Designators match in any case and may come before or after the number, with or without a space.
// Spaces may surround each field, and leading zeros have no limit, even 5000 of them. A locale
// with its own designators still reads plain 'pm'.
TEST(ReadTimeOfDay, ReadsValidTimes) {
  struct Case {
    const TimeLocale& locale;
    Bytes value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {kC, "22:30", At(22, 30, 0)},
      {kC, "7pm", At(19, 0, 0)},
      {kC, "10:30 PM", At(22, 30, 0)},
      {kC, " 7 ", At(7, 0, 0)},
      {kC, "PM 7", At(19, 0, 0)},
      {kC, "pm7", At(19, 0, 0)},
      {kC, "12am", 0},
      {kC, "12pm", At(12, 0, 0)},
      {kC, "11:59:59 aM", At(11, 59, 59)},
      {kC, "0", 0},
      {kC, "23:59:59", At(23, 59, 59)},
      {kC, "  7 : 05 :09  ", At(7, 5, 9)},
      {kC, "007:0005", At(7, 5, 0)},
      {kC, "7:" + Bytes(5000, '0') + "1", At(7, 1, 0)},
      {kDotted, "22.30", At(22, 30, 0)},
      {kDotted, "7.30 p.m.", At(19, 30, 0)},
      {kDotted, "P.M. 7", At(19, 0, 0)},
      {kDotted, "12 A.M.", 0},
      {kDotted, "7 pm", At(19, 0, 0)},
      {kJapanese, kGogo + "7:00", At(19, 0, 0)},
      {kJapanese, "7:00 " + kGozen, At(7, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.value + "' with " + ::testing::PrintToString(c.locale));
    EXPECT_EQ(ReadTimeOfDay(c.value, c.locale), c.expected);
  }
}

// Among the rejected values are hours past 23, a separator other than the locale's, 12-hour hours
// outside 1 to 12, tabs, signs, a fraction of a second and 5000 nines.
TEST(ReadTimeOfDay, RejectsEverythingElseWithTheValueInTheMessage) {
  struct Case {
    const TimeLocale& locale;
    Bytes value;
  };
  const Case cases[] = {
      {kC, ""},
      {kC, "  "},
      {kC, "24:00"},
      {kC, "22.30"},
      {kC, "22:30:00.5"},
      {kC, "13pm"},
      {kC, "0am"},
      {kC, "7:"},
      {kC, "7::00"},
      {kC, "7:60"},
      {kC, "7:00:60"},
      {kC, "1:2:3:4"},
      {kC, "ALARM"},
      {kC, "ALARM 22:30"},
      {kC, "22:30 x"},
      {kC, "7 pm pm"},
      {kC, "PM 7 PM"},
      {kC, "pm"},
      {kC, "\t7"},
      {kC, "7\t"},
      {kC, "-1"},
      {kC, "+7"},
      {kC, "\xE9t\xE9"},
      {kC, Bytes(5000, '9')},
      {kDotted, "22:30"},
      {kDotted, "7 p.m"},
      {kJapanese, kGogo.substr(0, 3) + "7"},  // only the bytes both designators share
  };
  // A return counts as a failure, and an exception of another type escapes and fails the test. The
  // message must quote the value exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.value + "' with " + ::testing::PrintToString(c.locale));
    try {
      ReadTimeOfDay(c.value, c.locale);
      ADD_FAILURE() << "no failure";
    } catch (const TimeParseError& e) {
      EXPECT_EQ(e.what(), "'" + c.value + "' is not a valid time");
    }
  }
}

// Milliseconds are dropped, not rounded: At(23, 59, 59) + 999 still shows 23:59:59. A twelve-hour
// clock shows midnight as 12 AM and noon as 12 PM.
TEST(TimeText, ShowsTheTimeInTheLocalesLongTimeFormat) {
  struct Case {
    const TimeLocale& locale;
    std::int32_t ms;
    Bytes expected;
  };
  const Case cases[] = {
      {kC, At(22, 30, 0), "22:30:00"},
      {kC, At(7, 0, 0), "07:00:00"},
      {kC, 0, "00:00:00"},
      {kC, At(23, 59, 59) + 999, "23:59:59"},
      {kNoLeadingZero, At(7, 5, 9), "7:05:09"},
      {kDotted, At(7, 5, 9), "07.05.09"},
      {kTwelveHour, At(19, 0, 0), "7:00:00 PM"},
      {kTwelveHour, 0, "12:00:00 AM"},
      {kTwelveHour, At(12, 30, 0), "12:30:00 PM"},
      {kTwelveHour, At(11, 59, 59), "11:59:59 AM"},
      {kDesignatorFirst, At(19, 5, 9), kGogo + " 07.05.09"},
      {kDesignatorFirst, At(0, 0, 1), kGozen + " 12.00.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.locale));
    EXPECT_EQ(TimeText(c.ms, c.locale), c.expected);
  }
}

// Each 59-second step moves the seconds back by one, so the walk over a day meets every seconds
// value and every hour. ASSERT_EQ ends the test at the first time that does not read back.
TEST(TimeText, ReadsBackAsTheSameTimeInEveryLocale) {
  for (const TimeLocale* locale : {&kC, &kDotted, &kJapanese, &kTwelveHour, &kDesignatorFirst}) {
    for (std::int32_t ms = 0; ms < kMsPerDay; ms += At(0, 0, 59)) {
      ASSERT_EQ(ReadTimeOfDay(TimeText(ms, *locale), *locale), ms)
          << TimeText(ms, *locale) << " with " << ::testing::PrintToString(*locale);
    }
  }
}

}  // namespace
}  // namespace rlwt
