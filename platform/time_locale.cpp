#include "platform/time_locale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rlwt {
namespace {

// One conversion of a time format, or a run of literal text (conversion 0).
struct FormatItem {
  char conversion = 0;
  bool padded = true;  // no "-" or "_" flag asked to drop the leading zero
  Bytes literal;
};

// Splits a format into items, spelling out %r, %T and %R. Flags, widths and the E and O
// modifiers are read past so that the conversion itself is seen.
void AppendItems(const Bytes& format, const Bytes& twelveHourFormat, int depth,
                 std::vector<FormatItem>& items) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      if (items.empty() || items.back().conversion != 0) items.push_back({});
      items.back().literal += format[i];
      continue;
    }
    FormatItem item;
    while (++i < format.size() && std::strchr("_-^#EO0123456789", format[i]) != nullptr) {
      if (format[i] == '-' || format[i] == '_') item.padded = false;
    }
    if (i == format.size()) break;
    item.conversion = format[i];
    // A T_FMT_AMPM naming %r again must not loop forever.
    if (item.conversion == 'r' && depth == 0) {
      AppendItems(twelveHourFormat, twelveHourFormat, depth + 1, items);
    } else if (item.conversion == 'T') {
      AppendItems("%H:%M:%S", twelveHourFormat, depth + 1, items);
    } else if (item.conversion == 'R') {
      AppendItems("%H:%M", twelveHourFormat, depth + 1, items);
    } else {
      items.push_back(item);
    }
  }
}

}  // namespace

TimeLocale TimeLocaleFromFormat(const Bytes& timeFormat, const Bytes& twelveHourFormat,
                                const Bytes& am, const Bytes& pm) {
  TimeLocale locale;
  if (!am.empty()) locale.amDesignator = am;
  if (!pm.empty()) locale.pmDesignator = pm;

  std::vector<FormatItem> items;
  // Like strftime, %r falls back to the POSIX 12-hour format where the locale has none.
  AppendItems(timeFormat, twelveHourFormat.empty() ? "%I:%M:%S %p" : twelveHourFormat, 0, items);
  const auto isConversion = [](const char* conversions) {
    return [conversions](const FormatItem& item) {
      return item.conversion != 0 && std::strchr(conversions, item.conversion) != nullptr;
    };
  };
  const auto hour = std::find_if(items.begin(), items.end(), isConversion("HIkl"));
  if (hour == items.end()) return locale;
  locale.twelveHour = hour->conversion == 'I' || hour->conversion == 'l';
  locale.hourLeadingZero = hour->padded && (hour->conversion == 'H' || hour->conversion == 'I');
  locale.designatorFirst = std::any_of(items.begin(), hour, isConversion("pP"));

  const auto minute = std::find_if(hour, items.end(), isConversion("M"));
  Bytes separator;
  for (auto item = hour + 1; item < minute; ++item) separator += item->literal;
  if (minute != items.end() && !separator.empty()) locale.separator = separator;
  return locale;
}

}  // namespace rlwt
