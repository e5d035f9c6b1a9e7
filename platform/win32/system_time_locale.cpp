#include <windows.h>

#include "platform/time_locale.h"

namespace rlwt {

namespace {

// One of the user's locale settings, as bytes of the ANSI code page; "" when it has none.
Bytes UserLocaleInfo(LCTYPE type) {
  const int size = ::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, nullptr, 0);
  if (size <= 0) return {};
  Bytes value(static_cast<std::size_t>(size), '\0');
  if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, value.data(), size) <= 0) return {};
  value.resize(value.find('\0'));
  return value;
}

}  // namespace

TimeLocale SystemTimeLocale() {
  return TimeLocaleFromLongTimeFormat(UserLocaleInfo(LOCALE_STIMEFORMAT),
                                      UserLocaleInfo(LOCALE_S1159), UserLocaleInfo(LOCALE_S2359));
}

}  // namespace rlwt
