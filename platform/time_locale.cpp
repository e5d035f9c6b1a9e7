#include "platform/time_locale.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace rlwt {
namespace {

// One piece of a time format, whichever way the format spells it.
struct FormatItem {
  enum Kind { kText, kHour, kMinute, kDesignator, kOther };
  Kind kind = kText;
  bool twelveHour = false;   // of an hour
  bool leadingZero = false;  // of an hour
  Bytes text = {};           // of literal text
};

// What both kinds of format say: the first hour's clock and leading zero, whether a
// designator comes before it, and the text between it and the minutes as the separator.
TimeLocale TimeLocaleFromItems(const std::vector<FormatItem>& items, const Bytes& am,
                               const Bytes& pm) {
  TimeLocale locale;
  if (!am.empty()) locale.amDesignator = am;
  if (!pm.empty()) locale.pmDesignator = pm;

  const auto isKind = [](FormatItem::Kind kind) {
    return [kind](const FormatItem& item) { return item.kind == kind; };
  };
  const auto hour = std::find_if(items.begin(), items.end(), isKind(FormatItem::kHour));
  if (hour == items.end()) return locale;
  locale.twelveHour = hour->twelveHour;
  locale.hourLeadingZero = hour->leadingZero;
  locale.designatorFirst = std::any_of(items.begin(), hour, isKind(FormatItem::kDesignator));

  const auto minute = std::find_if(hour, items.end(), isKind(FormatItem::kMinute));
  Bytes separator;
  for (auto item = hour + 1; item < minute; ++item) separator += item->text;
  if (minute != items.end() && !separator.empty()) locale.separator = separator;
  return locale;
}

FormatItem Text(char c) { return {.text = Bytes(1, c)}; }

// A C library conversion; padded when no "-" or "_" flag asked to drop the leading zero.
FormatItem Conversion(char conversion, bool padded) {
  switch (conversion) {
    case 'H':
      return {.kind = FormatItem::kHour, .leadingZero = padded};
    case 'I':
      return {.kind = FormatItem::kHour, .twelveHour = true, .leadingZero = padded};
    case 'k':
      return {.kind = FormatItem::kHour};
    case 'l':
      return {.kind = FormatItem::kHour, .twelveHour = true};
    case 'M':
      return {.kind = FormatItem::kMinute};
    case 'p':
    case 'P':
      return {.kind = FormatItem::kDesignator};
    default:
      return {.kind = FormatItem::kOther};
  }
}

// Splits a C library format into items, spelling out %r, %T and %R. Flags, widths and the E
// and O modifiers are read past so that the conversion itself is seen.
void AppendFormatItems(const Bytes& format, const Bytes& twelveHourFormat, int depth,
                       std::vector<FormatItem>& items) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      items.push_back(Text(format[i]));
      continue;
    }
    bool padded = true;
    while (++i < format.size() && std::strchr("_-^#EO0123456789", format[i]) != nullptr) {
      if (format[i] == '-' || format[i] == '_') padded = false;
    }
    if (i == format.size()) break;
    const char conversion = format[i];
    // A T_FMT_AMPM naming %r again must not loop forever.
    if (conversion == 'r' && depth == 0) {
      AppendFormatItems(twelveHourFormat, twelveHourFormat, depth + 1, items);
    } else if (conversion == 'T') {
      AppendFormatItems("%H:%M:%S", twelveHourFormat, depth + 1, items);
    } else if (conversion == 'R') {
      AppendFormatItems("%H:%M", twelveHourFormat, depth + 1, items);
    } else {
      items.push_back(Conversion(conversion, padded));
    }
  }
}

// A run of one picture letter: count letters c.
FormatItem PictureLetter(char c, std::size_t count) {
  switch (c) {
    case 'h':
    case 'H':
      return {.kind = FormatItem::kHour, .twelveHour = c == 'h', .leadingZero = count >= 2};
    case 'm':
      return {.kind = FormatItem::kMinute};
    case 't':
      return {.kind = FormatItem::kDesignator};
    default:
      return {.kind = FormatItem::kOther};
  }
}

std::vector<FormatItem> PictureItems(const Bytes& picture) {
  std::vector<FormatItem> items;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
      items.push_back(Text(picture[++i]));  // two quotes stand for one
    } else if (c == '\'') {
      // Quoted text up to the next lone quote; two quotes in it stand for one.
      while (++i < picture.size()) {
        if (picture[i] != '\'') {
          items.push_back(Text(picture[i]));
        } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
          items.push_back(Text(picture[++i]));
        } else {
          break;
        }
      }
    } else if (std::string_view("hHmst").find(c) != std::string_view::npos) {
      std::size_t count = 1;
      for (; i + 1 < picture.size() && picture[i + 1] == c; ++i) ++count;
      items.push_back(PictureLetter(c, count));
    } else {
      items.push_back(Text(c));
    }
  }
  return items;
}

}  // namespace

TimeLocale TimeLocaleFromFormat(const Bytes& timeFormat, const Bytes& twelveHourFormat,
                                const Bytes& am, const Bytes& pm) {
  std::vector<FormatItem> items;
  // Like strftime, %r falls back to the POSIX 12-hour format where the locale has none.
  AppendFormatItems(timeFormat, twelveHourFormat.empty() ? "%I:%M:%S %p" : twelveHourFormat, 0,
                    items);
  return TimeLocaleFromItems(items, am, pm);
}

TimeLocale TimeLocaleFromLongTimeFormat(const Bytes& picture, const Bytes& am, const Bytes& pm) {
  return TimeLocaleFromItems(PictureItems(picture), am, pm);
}

}  // namespace rlwt
