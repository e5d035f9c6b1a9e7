/*
 * Checks the console message builders against exact bytes written out in hex, so bytes above 0x7F
 * are stated plainly rather than as escaped string literals. Shared pieces are assembled once and
 * concatenated into each expected message. Separate tests pin each message's length with empty
 * values and show that values are inserted unaltered.
 */
#include "control/messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace rlwt {
namespace {

// Bytes written as blank-separated hex pairs, so the console's high glyphs read plainly.
Bytes Hex(const std::string& pairs) {
  // Each blank-separated token is read in base 16 and only its low byte is kept. A token that
  // strtoul cannot parse becomes a zero byte.
  std::istringstream in(pairs);
  Bytes bytes;
  std::string pair;
  while (in >> pair) bytes += static_cast<char>(std::strtoul(pair.c_str(), nullptr, 16));
  return bytes;
}

// Most messages open with kBlankLines and end each line with kLfCr, line feed before carriage
// return.
const Bytes kBlankLines = Hex("0A 0A 0A");
const Bytes kLfCr = Hex("0A 0D");
const Bytes kCr = Hex("0D");
// 0x85 " " hi "Reelwright "
const Bytes kProgram = Hex("85 20 D2 E5 E5 EC F7 F2 E9 E7 E8 F4 A0");
const Bytes kKeyLabel = Hex("CB E5 F9 EE E1 ED E5 A0 A0 BA A0");   // hi "Keyname  : "
const Bytes kPathLabel = Hex("D0 E1 F4 E8 EE E1 ED E5 A0 BA A0");  // hi "Pathname : "
const Bytes kFileLabel = Hex("C6 E9 EC E5 EE E1 ED E5 A0 BA A0");  // hi "Filename : "
// 0x83 0x83 0x83 hi "RLWT ALARM" 0x83 0x83 0x83
const Bytes kBanner = Hex("83 83 83 D2 CC D7 D4 A0 C1 CC C1 D2 CD 83 83 83");

struct MessageCase {
  const char* name;
  Bytes composed;
  Bytes expected;
};

// Builders run during static initialisation. The name is streamed on failure so that the failing
// message is identified.
const std::vector<MessageCase> kMessages = {
    {"ReadyMessage", ReadyMessage("space", "qw/"),
     kBlankLines + kProgram + "ready." + kLfCr + kKeyLabel + "space" + kLfCr + kPathLabel + "qw/" +
         kLfCr},
    {"ShutdownMessage", ShutdownMessage(), kBlankLines + kProgram + "shutting down." + kLfCr},
    {"AlarmSetMessage", AlarmSetMessage("13:05:00"),
     kBlankLines + "Alarm set for : 13:05:00" + kLfCr},
    {"TimeMessage", TimeMessage("1:02:03 PM"), kBlankLines + "Time is : 1:02:03 PM" + kLfCr},
    {"RecordingStatusMessage", RecordingStatusMessage(),
     Hex("3F 85 20 D2 E5 E3 EF F2 E4 E9 EE E7 0D")},
    {"IdleStatusMessage", IdleStatusMessage("k", "p/", "demo"),
     kBlankLines + kKeyLabel + "k" + kLfCr + kPathLabel + "p/" + kLfCr + kFileLabel + "demo" +
         kLfCr + "-- NOT RECORDING -- " + kCr},
    {"CounterMessage", CounterMessage("0003"), Hex("0A 0A 0A") + "Counter : 0003" + kLfCr},
    {"KeyMessage with a high byte", KeyMessage("\xE9"), kBlankLines + kKeyLabel + Hex("E9 0A 0D")},
    {"PathMessage", PathMessage("c:\\q\\"), kBlankLines + kPathLabel + "c:\\q\\" + kLfCr},
    {"FileNameMessage", FileNameMessage("demo"), kBlankLines + kFileLabel + "demo" + kLfCr},
    {"PreparedMessage", PreparedMessage("demo", "0007"),
     kBlankLines + Hex("85") + " Start and stop configs prepared for demo" + kLfCr + Hex("85") +
         " Starting with demo0007.qwd" + kLfCr},
    {"AlarmBanner", AlarmBanner(),
     kBanner + kLfCr + kBanner + kLfCr + kBanner + kLfCr + kBanner + kCr},
};

TEST(ConsoleMessages, EachMessageHasItsExactBytes) {
  for (const auto& message : kMessages) {
    EXPECT_EQ(message.composed, message.expected) << message.name;
  }
}

// With empty values only the fixed part is left. For example, KeyMessage("") is 3 blank-line
// bytes, plus the 11-byte key label, plus 2 line-end bytes, giving 16.
TEST(ConsoleMessages, FixedLengthsWithEmptyValues) {
  const struct {
    const char* name;
    Bytes composed;
    std::size_t length;
  } cases[] = {
      {"ReadyMessage", ReadyMessage("", ""), 50},
      {"ShutdownMessage", ShutdownMessage(), 32},
      {"AlarmSetMessage", AlarmSetMessage(""), 21},
      {"TimeMessage", TimeMessage(""), 15},
      {"RecordingStatusMessage", RecordingStatusMessage(), 13},
      {"IdleStatusMessage", IdleStatusMessage("", "", ""), 63},
      {"CounterMessage", CounterMessage(""), 15},
      {"KeyMessage", KeyMessage(""), 16},
      {"PathMessage", PathMessage(""), 16},
      {"FileNameMessage", FileNameMessage(""), 16},
      {"PreparedMessage", PreparedMessage("", ""), 65},
      {"AlarmBanner", AlarmBanner(), 71},
  };
  for (const auto& message : cases) {
    EXPECT_EQ(message.composed.size(), message.length) << message.name;
  }
}

TEST(ConsoleMessages, ValuesAreInsertedUnchanged) {
  // Holds quotes, high bytes and trailing blanks, none of which the builder may escape or trim.
  const Bytes value = "a\xE9 \"b\"\x80\xFF  ";
  EXPECT_EQ(KeyMessage(value), kBlankLines + kKeyLabel + value + kLfCr);
  // Five digits stay five: the counter is not cut or padded to four.
  EXPECT_EQ(CounterMessage("12345"), kBlankLines + "Counter : 12345" + kLfCr);
}

}  // namespace
}  // namespace rlwt
