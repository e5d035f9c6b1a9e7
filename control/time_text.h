#pragma once
// Times of day as text: read from ALARM's value, shown in AlarmSetMessage and TimeMessage.
#include <cstdint>

#include "control/console_text.h"
#include "platform/ports.h"
#include "platform/time_locale.h"

namespace rlwt {

// Milliseconds since midnight; throws TimeParseError "'%s' is not a valid time".
std::int32_t ReadTimeOfDay(const Bytes& value, const TimeLocale& locale);
// Hours, minutes and seconds in the locale's long time format.
void WriteTimeText(ConsoleTextWriter& out, std::int32_t msSinceMidnight, const TimeLocale& locale);
Bytes TimeText(std::int32_t msSinceMidnight, const TimeLocale& locale);

}  // namespace rlwt
