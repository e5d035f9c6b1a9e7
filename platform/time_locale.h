#pragma once
#include "control/time_text.h"

namespace rlwt {

// The time settings of the LC_TIME locale named by the environment; ":" and "AM"/"PM"
// where the locale gives none.
TimeLocale SystemTimeLocale();

// The time settings that a C library time format (T_FMT) describes. %r stands for
// twelveHourFormat (T_FMT_AMPM); am and pm are AM_STR and PM_STR.
TimeLocale TimeLocaleFromFormat(const Bytes& timeFormat, const Bytes& twelveHourFormat,
                                const Bytes& am, const Bytes& pm);

}  // namespace rlwt
