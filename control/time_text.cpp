/*
 * Converts times of day between text and milliseconds since midnight, following a TimeLocale.
 * ReadTimeOfDay runs a TimeReader over the text and throws TimeParseError when the reader yields
 * no value. The reader takes an optional designator, the hour, then optional minutes and seconds
 * after the locale's separator, then an optional designator, and after that only blanks may
 * remain. WriteTimeText works the other way: it writes the designator before or after the digits
 * as the locale says, and always pads minutes and seconds to two digits. TimeText gathers that
 * output into a string.
 */
#include "control/time_text.h"

#include <algorithm>
#include <optional>

#include "platform/errors.h"

namespace rlwt {
namespace {

constexpr std::int32_t kMsPerHour = 3'600'000;
constexpr std::int32_t kMsPerMinute = 60'000;
constexpr std::int32_t kMsPerSecond = 1'000;

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads a time of day item by item from left to right; every item may be preceded by blanks.
class TimeReader {
 public:
  TimeReader(const Bytes& text, const TimeLocale& locale) : text_(text), locale_(locale) {}

  // With ":" as the separator, "2:05 pm" reads as hour 2, minutes 5 and a PM designator. The hour
  // becomes 2 % 12 + 12 = 14, giving 14 * 3600000 + 5 * 60000 = 50700000.
  std::optional<std::int32_t> Read() {
    std::optional<bool> pm = TakeDesignator();
    const std::optional<int> hour = TakeNumber();
    if (!hour) return std::nullopt;
    int minutes = 0;
    int seconds = 0;
    if (TakeSeparator()) {
      const std::optional<int> m = TakeNumber();
      if (!m) return std::nullopt;
      minutes = *m;
      if (TakeSeparator()) {
        const std::optional<int> s = TakeNumber();
        if (!s) return std::nullopt;
        seconds = *s;
      }
    }
    // Only one designator is taken, either before the hour or after the time. A second one is left
    // unread, so the position check below fails.
    if (!pm) pm = TakeDesignator();
    SkipBlanks();
    if (pos_ != text_.size() || minutes > 59 || seconds > 59) return std::nullopt;

    int hours = *hour;
    if (pm) {
      if (hours < 1 || hours > 12) return std::nullopt;
      // Midnight and noon: "12 AM" gives 12 % 12 + 0 = 0, and "12 PM" gives 12 % 12 + 12 = 12.
      hours = hours % 12 + (*pm ? 12 : 0);
    } else if (hours > 23) {
      return std::nullopt;
    }
    return hours * kMsPerHour + minutes * kMsPerMinute + seconds * kMsPerSecond;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  bool MatchesAt(const Bytes& word) const {
    // An empty word never matches, so an empty locale separator or designator consumes nothing.
    if (word.empty() || text_.size() - pos_ < word.size()) return false;
    return std::equal(word.begin(), word.end(), text_.begin() + static_cast<std::ptrdiff_t>(pos_),
                      [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
  }

  // The longest designator standing here wins, so that no designator cuts another short.
  // Yields whether it is PM.
  std::optional<bool> TakeDesignator() {
    SkipBlanks();
    // Ties keep the earlier entry because the length test is strict. A locale designator spelled
    // like "AM" therefore wins over the built-in one.
    const std::pair<const Bytes*, bool> designators[] = {
        {&locale_.amDesignator, false}, {&locale_.pmDesignator, true}, {&kAm, false}, {&kPm, true}};
    std::optional<bool> pm;
    std::size_t length = 0;
    for (const auto& [word, isPm] : designators) {
      if (word->size() > length && MatchesAt(*word)) {
        length = word->size();
        pm = isPm;
      }
    }
    pos_ += length;
    return pm;
  }

  bool TakeSeparator() {
    SkipBlanks();
    if (!MatchesAt(locale_.separator)) return false;
    pos_ += locale_.separator.size();
    return true;
  }

  // Digits are capped at 100: any larger number is out of range for every item anyway.
  std::optional<int> TakeNumber() {
    SkipBlanks();
    const std::size_t start = pos_;
    int value = 0;
    for (; pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; ++pos_) {
      // The cap keeps a long run of digits from overflowing. The capped 100 fails every range
      // check later on.
      value = std::min(value * 10 + (text_[pos_] - '0'), 100);
    }
    if (pos_ == start) return std::nullopt;
    return value;
  }

  static inline const Bytes kAm = "AM";
  static inline const Bytes kPm = "PM";

  const Bytes& text_;
  const TimeLocale& locale_;
  std::size_t pos_ = 0;
};

// A number below 100 in two digits; without the leading zero, in one when it is below 10.
void WriteNumber(ConsoleTextWriter& out, int value, bool leadingZero) {
  // The value must be below 100 for two digits to hold it.
  const char digits[] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  const bool both = leadingZero || value >= 10;
  out << std::string_view(both ? digits : digits + 1, both ? 2 : 1);
}

}  // namespace

std::int32_t ReadTimeOfDay(const Bytes& value, const TimeLocale& locale) {
  const std::optional<std::int32_t> ms = TimeReader(value, locale).Read();
  if (!ms) throw TimeParseError("'" + value + "' is not a valid time");
  return *ms;
}

void WriteTimeText(ConsoleTextWriter& out, std::int32_t msSinceMidnight, const TimeLocale& locale) {
  // Milliseconds are cut down to whole seconds; 1999 ms shows as 0 seconds.
  const int seconds = msSinceMidnight / kMsPerSecond;
  const int hour24 = seconds / 3600;
  // On a twelve-hour clock, hour24 of 0 becomes (0 + 11) % 12 + 1 = 12, and 13 becomes 1.
  const int hour = locale.twelveHour ? (hour24 + 11) % 12 + 1 : hour24;
  const Bytes& designator = hour24 < 12 ? locale.amDesignator : locale.pmDesignator;
  if (locale.twelveHour && locale.designatorFirst) out << designator << " ";
  WriteNumber(out, hour, locale.hourLeadingZero);
  out << locale.separator;
  WriteNumber(out, seconds / 60 % 60, true);
  out << locale.separator;
  WriteNumber(out, seconds % 60, true);
  if (locale.twelveHour && !locale.designatorFirst) out << " " << designator;
}

Bytes TimeText(std::int32_t msSinceMidnight, const TimeLocale& locale) {
  return ComposedText([&](ConsoleTextWriter& out) { WriteTimeText(out, msSinceMidnight, locale); });
}

}  // namespace rlwt
