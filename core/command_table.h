#pragma once
// The commands that reach the program as text: which of them a text names. A text names
// every command whose test it passes, and none excludes another: "CLIPBOARD" is CLIPB and
// nothing else, "KEY=x" is KEY, and "NAMES" is NAME.
#include <bitset>
#include <cstddef>
#include <string_view>

#include "platform/ports.h"

namespace rlwt {

// In the order the actions of the commands a text names run in.
enum class Command {
  kCopyPrefix,  // CLIPB...
  kAlarm,       // ALARM...
  kTime,
  kStatus,
  kReset,
  kIncrement,
  kPlus,
  kMinus,
  kKey,   // KEY...
  kPath,  // PATH...
  kName,  // NAME...
  kPrepare,
  kStart,
  kStop,
};
inline constexpr std::size_t kCommandCount = 14;

using CommandSet = std::bitset<kCommandCount>;

// The commands that the text names: a whole-text word or a prefix word, matched with only
// a to z upper-cased.
CommandSet MatchingCommands(std::string_view text);

// A command's value: the bytes after the first separator, or the whole text when there is
// none, at most 255 bytes, cut from the text as received so they keep their letter case.
Bytes CommandValue(const Bytes& text, char separator);

}  // namespace rlwt
