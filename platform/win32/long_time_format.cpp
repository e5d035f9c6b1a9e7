/*
 * Turns a Windows long time picture into a TimeLocale. SplitPicture cuts the picture into runs of
 * one picture letter and pieces of literal text, with the quoting undone.
 * TimeLocaleFromLongTimeFormat then reads the first hour run for the clock and the leading zero,
 * checks whether a "t" run comes before it, and takes the literal text between it and the first
 * minute run as the separator. Anything it does not find keeps the value a default TimeLocale
 * holds.
 */
#include "platform/win32/long_time_format.h"

#include <algorithm>
#include <vector>

namespace rlwt {

namespace {

// One run of a picture letter ("hh", "tt"), or literal text (letter 0).
struct PictureItem {
  char letter = 0;
  std::size_t count = 0;
  Bytes literal;
};

constexpr char kPictureLetters[] = "hHmst";

std::vector<PictureItem> SplitPicture(const Bytes& picture) {
  std::vector<PictureItem> items;
  const auto appendLiteral = [&items](char c) {
    // A character joins the last item only when that item is literal text too, so "h:mm" gives
    // three items: h, ":" and mm.
    if (items.empty() || items.back().letter != 0) items.push_back({});
    items.back().literal += c;
  };
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    // Outside quoted text, "''" gives a literal "'".
    if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
      appendLiteral(picture[++i]);  // two quotes stand for one
    } else if (c == '\'') {
      // Quoted text up to the next lone quote; two quotes in it stand for one.
      while (++i < picture.size()) {
        if (picture[i] != '\'') {
          appendLiteral(picture[i]);
        } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
          appendLiteral(picture[++i]);
        } else {
          break;
        }
      }
    } else if (Bytes(kPictureLetters).find(c) != Bytes::npos) {
      // A repeated letter lengthens its run, so "HH" is one item with count 2.
      if (!items.empty() && items.back().letter == c) {
        ++items.back().count;
      } else {
        items.push_back({c, 1, {}});
      }
    } else {
      appendLiteral(c);
    }
  }
  return items;
}

}  // namespace

TimeLocale TimeLocaleFromLongTimeFormat(const Bytes& picture, const Bytes& am, const Bytes& pm) {
  TimeLocale locale;
  if (!am.empty()) locale.amDesignator = am;
  if (!pm.empty()) locale.pmDesignator = pm;

  const std::vector<PictureItem> items = SplitPicture(picture);
  const auto isLetter = [](const char* letters) {
    return [letters](const PictureItem& item) {
      return item.letter != 0 && Bytes(letters).find(item.letter) != Bytes::npos;
    };
  };
  const auto hour = std::find_if(items.begin(), items.end(), isLetter("hH"));
  if (hour == items.end()) return locale;
  locale.twelveHour = hour->letter == 'h';
  locale.hourLeadingZero = hour->count >= 2;
  // In "tt hh'h'mm" a t run comes before the hour, so the designator goes first.
  locale.designatorFirst = std::any_of(items.begin(), hour, isLetter("t"));

  const auto minute = std::find_if(hour, items.end(), isLetter("m"));
  Bytes separator;
  // Picture letters carry no literal text and add nothing here; "tt hh'h'mm" gives the separator
  // "h".
  for (auto item = hour + 1; item < minute; ++item) separator += item->literal;
  // A picture such as "HHmm" has no text between hour and minutes and keeps the default separator.
  if (minute != items.end() && !separator.empty()) locale.separator = separator;
  return locale;
}

}  // namespace rlwt
