#include "core/command_table.h"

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

// Only a to z change; digits, punctuation and bytes above 0x7F stay as they are,
// whatever the locale.
constexpr char Upper(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A')) : byte;
}

// Compares in place: no copy of the text is made for matching.
bool StartsWith(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Upper(text[i]) != word[i]) return false;
  }
  return true;
}

}  // namespace

CommandSet MatchingCommands(std::string_view text) {
  CommandSet matches;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const Entry& entry = kTable[i];
    const bool whole = entry.test == Test::kWhole;
    if ((!whole || text.size() == entry.word.size()) && StartsWith(text, entry.word)) {
      matches.set(i);
    }
  }
  return matches;
}

Bytes CommandValue(const Bytes& text, char separator) {
  const std::size_t at = text.find(separator);
  return text.substr(at == Bytes::npos ? 0 : at + 1, kValueLimit);
}

}  // namespace rlwt
