// The time-of-day reader under every kind of locale the C library has: a value either reads
// as a whole second of the day or fails with TimeParseError and its exact message, and what
// it reads as shows as a text that reads back to the same time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "control/time_text.h"
#include "fuzz/fuzz_check.h"
#include "platform/errors.h"
#include "platform/time_locale.h"

namespace {

// The C library's T_FMT, T_FMT_AMPM, AM_STR and PM_STR of a few locales: 24 and 12 hours,
// designator before and after, multi-byte separators and designators, none at all.
struct LocaleStrings {
  const char* timeFormat;
  const char* twelveHourFormat;
  const char* am;
  const char* pm;
};
constexpr LocaleStrings kLocales[] = {
    {"%H:%M:%S", "%I:%M:%S %p", "AM", "PM"},                       // C
    {"%r", "%I:%M:%S %p", "AM", "PM"},                             // en_US
    {"%T", "", "", ""},                                            // de_DE
    {"%H.%M.%S", "", "", ""},                                      // fi_FI
    {"%k:%M:%S", "", "", ""},                                      // bg_BG
    {"%H시 %M분 %S초", "%p %I시 %M분 %S초", "오전", "오후"},       // ko_KR
    {"%H时%M分%S秒", "%p %I时%M分%S秒", "上午", "下午"},           // zh_CN
    {"%Z %I:%M:%S %p", "%Z %I:%M:%S %p", "\xD8\xB5", "\xD9\x85"},  // ar_EG
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using rlwt::fuzz::Require;
  if (size == 0) return 0;
  const LocaleStrings& strings = kLocales[data[0] % std::size(kLocales)];
  const rlwt::TimeLocale locale = rlwt::TimeLocaleFromFormat(
      strings.timeFormat, strings.twelveHourFormat, strings.am, strings.pm);
  // A command text ends at its first zero byte, and so does every value cut from it.
  const rlwt::Bytes value(reinterpret_cast<const char*>(data + 1),
                          ::strnlen(reinterpret_cast<const char*>(data + 1), size - 1));

  std::int32_t ms = 0;
  try {
    ms = rlwt::ReadTimeOfDay(value, locale);
  } catch (const rlwt::TimeParseError& failure) {
    Require(failure.what() == "'" + value + "' is not a valid time", "the refusal's message");
    return 0;
  }
  Require(ms >= 0 && ms < rlwt::kMsPerDay && ms % 1000 == 0, "a whole second of one day");
  const rlwt::Bytes text = rlwt::TimeText(ms, locale);
  Require(rlwt::ReadTimeOfDay(text, locale) == ms, "the time text reads back: " + text);
  return 0;
}
