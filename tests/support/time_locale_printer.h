#pragma once
// Time settings as GoogleTest shows them in failures and traces.
#include <ostream>

#include "platform/time_locale.h"

namespace rlwt {

inline void PrintTo(const TimeLocale& locale, std::ostream* out) {
  *out << "separator '" << locale.separator << "', designators '" << locale.amDesignator << "'/'"
       << locale.pmDesignator << "', " << (locale.twelveHour ? "12" : "24") << "-hour, "
       << (locale.hourLeadingZero ? "leading zero" : "no leading zero") << ", designator "
       << (locale.designatorFirst ? "first" : "last");
}

}  // namespace rlwt
