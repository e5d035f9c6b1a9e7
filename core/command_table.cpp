#include "core/command_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>

namespace rlwt {

namespace {

constexpr std::size_t kValueLimit = 255;

enum class Test { kWhole, kPrefix };

struct Entry {
  std::string_view word;
  Test test;
};

// Indexed by Command.
constexpr Entry kTable[kCommandCount] = {
    {"CLIPB", Test::kPrefix}, {"ALARM", Test::kPrefix}, {"TIME", Test::kWhole},
    {"STATUS", Test::kWhole}, {"RESET", Test::kWhole},  {"INCREMENT", Test::kWhole},
    {"PLUS", Test::kWhole},   {"MINUS", Test::kWhole},  {"KEY", Test::kPrefix},
    {"PATH", Test::kPrefix},  {"NAME", Test::kPrefix},  {"PREPARE", Test::kWhole},
    {"START", Test::kWhole},  {"STOP", Test::kWhole},
};

// Every word is capital letters A to Z, which Folded and the first-letter index rely on.
constexpr bool AllCapitalLetters(std::string_view word) {
  for (const char letter : word) {
    if (letter < 'A' || letter > 'Z') return false;
  }
  return !word.empty();
}
static_assert(std::all_of(std::begin(kTable), std::end(kTable),
                          [](const Entry& entry) { return AllCapitalLetters(entry.word); }));

// Only a to z change, into A to Z: cleared of the lower-case bit, a byte equals a capital
// letter only when it is that letter in either case. Digits, punctuation and bytes above
// 0x7F never equal one, whatever the locale.
constexpr char Folded(char byte) { return static_cast<char>(byte & ~0x20); }

// The entries a text can match, found without looking at their words: those whose word
// begins with the text's first letter, and of the whole-text words only those as long as
// the text. Only their tests can succeed; the others are left out.
using EntryMask = std::uint16_t;
static_assert(kCommandCount <= 16);

constexpr std::array<EntryMask, 26> kEntriesByFirstLetter = [] {
  std::array<EntryMask, 26> entries{};
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    entries[kTable[i].word[0] - 'A'] |= static_cast<EntryMask>(1u << i);
  }
  return entries;
}();

constexpr std::size_t kLongestWord = 9;

// Indexed by the text's length, up to one past the longest word.
constexpr std::array<EntryMask, kLongestWord + 2> kEntriesByLength = [] {
  std::array<EntryMask, kLongestWord + 2> entries{};
  for (std::size_t length = 0; length < entries.size(); ++length) {
    for (std::size_t i = 0; i < kCommandCount; ++i) {
      const std::size_t size = kTable[i].word.size();
      if (kTable[i].test == Test::kWhole ? length == size : length >= size) {
        entries[length] |= static_cast<EntryMask>(1u << i);
      }
    }
  }
  return entries;
}();
static_assert(std::all_of(std::begin(kTable), std::end(kTable),
                          [](const Entry& entry) { return entry.word.size() <= kLongestWord; }));

// Compares in place: no copy of the text is made for matching. The first letter and the
// length are the ones the entry was found by.
bool RestMatches(std::string_view text, std::string_view word) {
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (Folded(text[i]) != word[i]) return false;
  }
  return true;
}

}  // namespace

CommandSet MatchingCommands(std::string_view text) {
  CommandSet matches;
  if (text.empty()) return matches;
  const unsigned letter = static_cast<unsigned char>(Folded(text[0])) - unsigned{'A'};
  if (letter >= kEntriesByFirstLetter.size()) return matches;
  const std::size_t length = std::min(text.size(), kEntriesByLength.size() - 1);
  for (unsigned left = kEntriesByFirstLetter[letter] & kEntriesByLength[length]; left != 0;
       left &= left - 1) {
    const int i = std::countr_zero(left);
    if (RestMatches(text, kTable[i].word)) matches[static_cast<std::size_t>(i)] = true;
  }
  return matches;
}

Bytes CommandValue(const Bytes& text, char separator) {
  const std::size_t at = text.find(separator);
  return text.substr(at == Bytes::npos ? 0 : at + 1, kValueLimit);
}

}  // namespace rlwt
