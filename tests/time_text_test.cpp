// Reading and showing times of day, and the time settings taken from the system's locales.
#include "control/time_text.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/time_locale.h"

namespace rlwt {
namespace {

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
const TimeLocale kDesignatorFirst{.separator = ".",
                                  .amDesignator = kGozen,
                                  .pmDesignator = kGogo,
                                  .twelveHour = true,
                                  .designatorFirst = true};
const TimeLocale kNoLeadingZero{.hourLeadingZero = false};

std::string Describe(const TimeLocale& locale) {
  return "separator '" + locale.separator + "', " + locale.amDesignator + "/" +
         locale.pmDesignator + (locale.twelveHour ? ", 12-hour" : ", 24-hour") +
         (locale.hourLeadingZero ? ", leading zero" : ", no leading zero") +
         (locale.designatorFirst ? ", designator first" : ", designator after");
}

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
    SCOPED_TRACE("'" + c.value + "' with " + Describe(c.locale));
    EXPECT_EQ(ReadTimeOfDay(c.value, c.locale), c.expected);
  }
}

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
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.value + "' with " + Describe(c.locale));
    try {
      ReadTimeOfDay(c.value, c.locale);
      ADD_FAILURE() << "no failure";
    } catch (const TimeParseError& e) {
      EXPECT_EQ(e.what(), "'" + c.value + "' is not a valid time");
    }
  }
}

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
    SCOPED_TRACE(Describe(c.locale));
    EXPECT_EQ(TimeText(c.ms, c.locale), c.expected);
  }
}

TEST(TimeText, ReadsBackAsTheSameTimeInEveryLocale) {
  for (const TimeLocale* locale : {&kC, &kDotted, &kJapanese, &kTwelveHour, &kDesignatorFirst}) {
    for (std::int32_t ms = 0; ms < kMsPerDay; ms += At(0, 0, 59)) {
      ASSERT_EQ(ReadTimeOfDay(TimeText(ms, *locale), *locale), ms)
          << TimeText(ms, *locale) << " with " << Describe(*locale);
    }
  }
}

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
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.timeFormat + "', '" + c.twelveHourFormat + "'");
    EXPECT_EQ(Describe(TimeLocaleFromFormat(c.timeFormat, c.twelveHourFormat, c.am, c.pm)),
              Describe(c.expected));
  }
}

// Sets one locale variable for the test's length, the others unset.
class LocaleEnvironment {
 public:
  LocaleEnvironment(const char* variable, const char* value) {
    for (const char* name : kVariables) {
      const char* old = getenv(name);
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    setenv(variable, value, 1);
  }
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

 private:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

bool LocaleInstalled(const char* name) {
  const locale_t locale = newlocale(LC_TIME_MASK, name, nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

TEST(SystemTimeLocale, FollowsTheLocaleTheEnvironmentNames) {
  struct Case {
    const char* variable;
    const char* locale;
    TimeLocale expected;
  };
  const Case cases[] = {
      {"LC_TIME", "C", {}},
      {"LC_TIME", "en_US.UTF-8", {.twelveHour = true}},  // "%r", "%I:%M:%S %p"
      {"LC_ALL", "fi_FI.UTF-8", {.separator = "."}},     // "%H.%M.%S"
      {"LANG", "de_DE.UTF-8", {}},                       // "%T", no designators
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.locale);
    if (!LocaleInstalled(c.locale)) {
      ADD_FAILURE() << "locale " << c.locale << " is not installed: add it to /etc/locale.gen "
                    << "and run locale-gen";
      continue;
    }
    const LocaleEnvironment environment(c.variable, c.locale);
    EXPECT_EQ(Describe(SystemTimeLocale()), Describe(c.expected));
  }
}

}  // namespace
}  // namespace rlwt
