#pragma once
// Times of day as text: read from ALARM's value, shown in AlarmSetMessage and TimeMessage.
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
};

inline constexpr std::int32_t kMsPerDay = 86'400'000;

// Milliseconds since midnight; throws TimeParseError "'%s' is not a valid time".
std::int32_t ReadTimeOfDay(const Bytes& value, const TimeLocale& locale);
// Hours, minutes and seconds in the locale's long time format.
Bytes TimeText(std::int32_t msSinceMidnight, const TimeLocale& locale);

}  // namespace rlwt
