#include <langinfo.h>
#include <locale.h>

#include "platform/time_locale.h"

namespace rlwt {

TimeLocale SystemTimeLocale() {
  const locale_t timeLocale = newlocale(LC_TIME_MASK, "", nullptr);
  // A locale the system lacks: the C library falls back to C's settings, which are ours.
  if (timeLocale == nullptr) return {};
  const TimeLocale locale =
      TimeLocaleFromFormat(nl_langinfo_l(T_FMT, timeLocale), nl_langinfo_l(T_FMT_AMPM, timeLocale),
                           nl_langinfo_l(AM_STR, timeLocale), nl_langinfo_l(PM_STR, timeLocale));
  freelocale(timeLocale);
  return locale;
}

}  // namespace rlwt
