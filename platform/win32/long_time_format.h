#pragma once
// The user's long time format as Windows gives it (LOCALE_STIMEFORMAT): a picture such as
// "h:mm:ss tt", "HH:mm:ss" or "tt hh'h'mm", with h/H the hour (12/24-hour clock, doubled
// for a leading zero), m the minutes, s the seconds, t the AM/PM designator, and literal
// text in single quotes.
#include "platform/time_locale.h"

namespace rlwt {

// am and pm are the locale's designators (LOCALE_S1159, LOCALE_S2359); "AM" and "PM"
// stand in for empty ones, ":" for a picture with no separator after the hour.
TimeLocale TimeLocaleFromLongTimeFormat(const Bytes& picture, const Bytes& am, const Bytes& pm);

}  // namespace rlwt
