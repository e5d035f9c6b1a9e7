#pragma once
#include "control/time_text.h"

namespace rlwt {

// The user's locale settings for times: on POSIX those of the LC_TIME locale that the
// environment names, on Windows the user's regional settings; ":" and "AM"/"PM" where the
// locale gives none.
TimeLocale SystemTimeLocale();

// The time settings that a C library time format (T_FMT) describes. %r stands for
// twelveHourFormat (T_FMT_AMPM); am and pm are AM_STR and PM_STR.
TimeLocale TimeLocaleFromFormat(const Bytes& timeFormat, const Bytes& twelveHourFormat,
                                const Bytes& am, const Bytes& pm);

}  // namespace rlwt
