#pragma once
// The user's time settings: from the system, or from the time formats that describe them.
#include <cstdint>

#include "platform/ports.h"

namespace rlwt {

// The user's locale settings for times.
struct TimeLocale {
  Bytes separator = ":";
  Bytes amDesignator = "AM";
  Bytes pmDesignator = "PM";
  bool twelveHour = false;       // long time format runs the hour 1 to 12 with a designator
  bool hourLeadingZero = true;   // "07" rather than "7"
  bool designatorFirst = false;  // "PM 7:00:00" rather than "7:00:00 PM"

  friend bool operator==(const TimeLocale&, const TimeLocale&) = default;
};

inline constexpr std::int32_t kMsPerDay = 86'400'000;

// The user's locale settings for times: on POSIX those of the LC_TIME locale that the
// environment names, on Windows the user's regional settings; ":" and "AM"/"PM" where the
// locale gives none.
TimeLocale SystemTimeLocale();

// The time settings that a C library time format (T_FMT) describes. %r stands for
// twelveHourFormat (T_FMT_AMPM); am and pm are AM_STR and PM_STR.
TimeLocale TimeLocaleFromFormat(const Bytes& timeFormat, const Bytes& twelveHourFormat,
                                const Bytes& am, const Bytes& pm);

// The time settings that Windows' long time format (LOCALE_STIMEFORMAT) describes: a picture
// such as "h:mm:ss tt", "HH:mm:ss" or "tt hh'h'mm", with h/H the hour (12/24-hour clock,
// doubled for a leading zero), m the minutes, s the seconds, t the AM/PM designator, and
// literal text in single quotes. am and pm are LOCALE_S1159 and LOCALE_S2359.
TimeLocale TimeLocaleFromLongTimeFormat(const Bytes& picture, const Bytes& am, const Bytes& pm);

}  // namespace rlwt
