// The time settings that the C library's and Windows' time formats describe.
#include <gtest/gtest.h>

#include <string>

#include "platform/time_locale.h"
#include "tests/support/time_locale_printer.h"

namespace rlwt {
namespace {

// UTF-8 for the Japanese designators.
const Bytes kGozen = "\xE5\x8D\x88\xE5\x89\x8D";
const Bytes kGogo = "\xE5\x8D\x88\xE5\xBE\x8C";

// Compared whole, so every other field must equal its default.
const TimeLocale kNoLeadingZero{.hourLeadingZero = false};

// Each case feeds the 24-hour format, the 12-hour format and both designators. Because the
// expected TimeLocale is compared as a whole, an empty expectation asserts every default. Formats
// without minutes or without any hour, such as '%H' and '%Y-%m-%d', also give defaults, and a
// 12-hour format of '%r' leaves twelveHour false.
TEST(TimeLocaleFromFormat, ReadsTheHourTheSeparatorAndTheDesignatorPlace) {
  struct Case {
    Bytes timeFormat;
    Bytes twelveHourFormat;
    Bytes am;
    Bytes pm;
    TimeLocale expected;
  };
  const Case cases[] = {
      {"%H:%M:%S", "%I:%M:%S %p", "AM", "PM", {}},
      {"%r", "%I:%M:%S %p", "AM", "PM", {.twelveHour = true}},
      {"%r", "", "", "", {.twelveHour = true}},  // strftime's own 12-hour format
      {"%H.%M.%S", "", "", "", {.separator = "."}},
      {"%T", "", "", "", {}},
      {"%R", "", "", "", {}},
      {"%p %I:%M:%S",
       "",
       "a.m.",
       "p.m.",
       {.amDesignator = "a.m.",
        .pmDesignator = "p.m.",
        .twelveHour = true,
        .designatorFirst = true}},
      {"%k:%M:%S %Z", "", "", "", kNoLeadingZero},
      {"%-H:%M", "", "", "", kNoLeadingZero},
      {"%OH h %M", "", "", "", {.separator = " h "}},
      {"%l.%M %P", "", "", "", {.separator = ".", .twelveHour = true, .hourLeadingZero = false}},
      {"%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
       "%p%I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92",
       kGozen,
       kGogo,
       {.separator = "\xE6\x99\x82", .amDesignator = kGozen, .pmDesignator = kGogo}},
      {"%H%M%S", "", "", "", {}},
      {"%H", "", "", "", {}},
      {"%Y-%m-%d", "", "", "", {}},
      {"%r", "%r", "", "", {}},
  };
  // SCOPED_TRACE names both formats in any failure, and PrintTo from the printer header shows the
  // two locales.
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.timeFormat + "', '" + c.twelveHourFormat + "'");
    EXPECT_EQ(TimeLocaleFromFormat(c.timeFormat, c.twelveHourFormat, c.am, c.pm), c.expected);
  }
}

// Pictures use H or HH for a 24-hour hour, h or hh for a 12-hour one and tt for the designator.
// The cases show that one letter means no leading zero and that quoted text becomes part of the
// separator.
TEST(TimeLocaleFromLongTimeFormat, ReadsTheHourTheSeparatorAndTheDesignatorPlace) {
  struct Case {
    Bytes picture;
    Bytes am;
    Bytes pm;
    TimeLocale expected;
  };
  // The designators come back byte for byte, with no change of encoding.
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
      {"HH:ss:mm", "", "", {.separator = "::"}},  // the seconds are no separator
      {"HHmmss", "", "", {}},                     // no separator: ":"
      {"HH", "", "", {}},                         // no minutes: ":"
      {"", "", "", {}},                           // no picture at all
  };
  // The trace quotes the picture, so an empty one shows as ''.
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.picture + "'");
    EXPECT_EQ(TimeLocaleFromLongTimeFormat(c.picture, c.am, c.pm), c.expected);
  }
}

}  // namespace
}  // namespace rlwt
