// rlwt-console: its rendering of console text, its command line, its typed lines, and
// the program itself talking to a stand-in Reelwright.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/console_listener.h"
#include "tools/rlwt_console/console_options.h"
#include "tools/rlwt_console/console_text.h"
#include "tools/rlwt_console/typed_commands.h"

namespace rlwt::console {
namespace {

using std::chrono::milliseconds;

// hi "text": each byte with 0x80 added, as the console's alternate glyphs.
std::string Hi(const std::string& text) {
  // For example, 'A' (0x41) becomes 0xC1. Only ASCII text is passed in, so no sum passes 0xFF.
  std::string hi;
  for (const char c : text) hi += static_cast<char>(static_cast<unsigned char>(c) + 0x80);
  return hi;
}

// Four 0xFF bytes, 'n', the text and a closing zero byte: the only datagram form that
// RenderDatagram shows as text.
std::string PrintPacket(const std::string& text) { return "\xFF\xFF\xFF\xFFn" + text + '\0'; }

constexpr RenderStyle kPlain{.colour = false, .unicode = false};
constexpr RenderStyle kUnicode{.colour = false, .unicode = true};
// The colour style also has unicode on, so coloured cases show glyphs in UTF-8 as well.
constexpr RenderStyle kColour{.colour = true, .unicode = true};

struct RenderCase {
  const char* what;
  std::string text;
  RenderStyle style;
  std::string shown;
};

// High-bit letters show as their low counterparts, coloured only with colour on. The colour is
// closed before every line end and at the end of the text. LF CR counts as one line end, CR or LF
// alone as one, and CR LF as two. Control bytes, low or high, appear as uppercase \xNN, while a
// high blank shows as a plain blank.
TEST(RlwtConsoleText, RendersEachKindOfByte) {
  const RenderCase cases[] = {
      {"hi letters plainly", Hi("Keyname  : ") + "F5", kPlain, "Keyname  : F5"},
      {"hi letters coloured", "a" + Hi("Rec") + "b", kColour, "a\x1b[33mRec\x1b[0mb"},
      {"colour closed at the end", Hi("K"), kColour, "\x1b[33mK\x1b[0m"},
      {"colour closed before a line end", Hi("K") + "\n\rx", kColour, "\x1b[33mK\x1b[0m\nx"},
      {"glyphs in UTF-8", "\x83\x85", kUnicode, "\u25A0\u2022"},
      {"glyphs in ASCII", "\x83\x85", kPlain, "#*"},
      {"glyphs are not coloured", "\x83" + Hi("A") + "\x83", kColour,
       "\u25A0\x1b[33mA\x1b[0m\u25A0"},
      {"LF CR is one line end", "a\n\rb\n\r", kPlain, "a\nb\n"},
      {"CR alone ends a line", "?\x85 " + Hi("Recording") + "\r", kUnicode, "?\u2022 Recording\n"},
      {"LF alone ends a line", "\n\n\nx", kPlain, "\n\n\nx"},
      {"CR LF is two line ends", "a\r\nb", kPlain, "a\n\nb"},
      {"control bytes as hex", std::string("\x1b[2J\x07\x7F\0", 7), kPlain,
       "\\x1B[2J\\x07\\x7F\\x00"},
      {"hi control bytes as hex", "\x8A\x9B\xFF", kColour, "\\x8A\\x9B\\xFF"},
      {"hi blank", Hi(" "), kPlain, " "},
  };
  for (const RenderCase& c : cases) {
    EXPECT_EQ(RenderConsoleText(c.text, c.style), c.shown) << c.what;
  }
}

// A print packet's text stops at the first zero, and a text without a final line end gets one
// added. Anything else, including the right prefix with no zero byte, is dumped as a byte count
// and lowercase hex.
TEST(RlwtConsoleText, ShowsPrintPacketsAsTextAndOthersAsHex) {
  const RenderCase cases[] = {
      {"a print packet", PrintPacket("\n\n\nCounter : 0003\n\r"), kPlain, "\n\n\nCounter : 0003\n"},
      {"an empty text", PrintPacket(""), kPlain, ""},
      {"a cut text gets a line end", PrintPacket(Hi("Key")), kColour, "\x1b[33mKey\x1b[0m\n"},
      {"the text ends at the zero", PrintPacket(std::string("ab\0cd", 5)), kPlain, "ab\n"},
      {"a command packet", "\xFF\xFF\xFF\xFFSTATUS", kPlain,
       "(not a print packet, 10 bytes) ff ff ff ff 53 54 41 54 55 53\n"},
      {"no zero byte", "\xFF\xFF\xFF\xFFnab", kPlain,
       "(not a print packet, 7 bytes) ff ff ff ff 6e 61 62\n"},
      {"an empty datagram", "", kPlain, "(not a print packet, 0 bytes)\n"},
  };
  for (const RenderCase& c : cases) {
    EXPECT_EQ(RenderDatagram(c.text, c.style), c.shown) << c.what;
  }
}

// Builds the expected result, with 21000 as the default port and no console port.
ConsoleOptions Options(std::vector<Bytes> commands, milliseconds linger,
                       std::uint16_t reelwrightPort = 21000,
                       std::optional<std::uint16_t> consolePort = std::nullopt) {
  ConsoleOptions options;
  options.commands = std::move(commands);
  options.lingerAfterCommands = linger;
  options.reelwrightPort = reelwrightPort;
  options.consolePort = consolePort;
  return options;
}

// --send without --wait lingers 1000 ms, and no --send lingers 0. --wait takes fractional seconds,
// so 0.25 becomes 250 ms. Options take their value after a blank or after '=', and --help or -h
// sets only help.
TEST(RlwtConsoleOptions, ReadsTheCommandLine) {
  ConsoleOptions help;
  help.help = true;
  const struct {
    std::vector<std::string> args;
    ConsoleOptions options;
  } cases[] = {
      {{}, Options({}, milliseconds(0))},
      {{"--send", "STATUS"}, Options({"STATUS"}, milliseconds(1000))},
      {{"--send", "KEY=F5", "--send=NAME=a b", "--wait", "2"},
       Options({"KEY=F5", "NAME=a b"}, milliseconds(2000))},
      {{"--send", ""}, Options({""}, milliseconds(1000))},
      {{"--wait=0.25"}, Options({}, milliseconds(250))},
      {{"--port", "21001", "--console-port=27002"}, Options({}, milliseconds(0), 21001, 27002)},
      {{"--console-port", "27001"}, Options({}, milliseconds(0), 21000, 27001)},
      {{"--help"}, help},
      {{"-h"}, help},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseConsoleOptions(c.args), c.options) << ::testing::PrintToString(c.args);
  }
}

// Bare words are refused, and so is a value given to --help. A port must be 1 to 65535 with no
// trailing text. A wait must be a finite number of seconds from 0 to 86400, with no unit.
TEST(RlwtConsoleOptions, RefusesBadArgumentsWithTheReason) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"STATUS"}, "unknown argument 'STATUS'"},
      {{"--help=yes"}, "unknown argument '--help=yes'"},
      {{"--send"}, "--send needs a value"},
      {{"--port", "0"}, "--port takes a port number from 1 to 65535, not '0'"},
      {{"--port", "65536"}, "--port takes a port number from 1 to 65535, not '65536'"},
      {{"--console-port=27001x"},
       "--console-port takes a port number from 1 to 65535, not '27001x'"},
      {{"--wait", "-1"}, "--wait takes a number of seconds from 0 to 86400, not '-1'"},
      {{"--wait", "nan"}, "--wait takes a number of seconds from 0 to 86400, not 'nan'"},
      {{"--wait", "86401"}, "--wait takes a number of seconds from 0 to 86400, not '86401'"},
      {{"--wait", "2s"}, "--wait takes a number of seconds from 0 to 86400, not '2s'"},
  };
  for (const auto& c : cases) {
    try {
      ParseConsoleOptions(c.args);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(c.args);
    } catch (const UsageError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Complete lines are removed from pending and their CR dropped, and blank lines give no command.
// An unfinished tail stays in pending for the next read.
TEST(RlwtConsoleTypedCommands, TakesCompleteLinesAndKeepsTheRest) {
  const struct {
    std::string input;
    std::vector<Bytes> commands;
    std::string rest;
  } cases[] = {
      {"STATUS\n", {"STATUS"}, ""},
      {"STATUS\nTI", {"STATUS"}, "TI"},
      {"KEY=F5\r\n\n\r\nTIME\n", {"KEY=F5", "TIME"}, ""},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    Bytes pending = c.input;
    EXPECT_EQ(TakeTypedCommands(pending), c.commands) << c.input;
    EXPECT_EQ(pending, c.rest) << c.input;
  }
  // A trailing CR is dropped from a single line as well.
  EXPECT_EQ(CommandOfLine("TIME\r"), "TIME");
}

// The real program, started through the shell with its output collected.
class ConsoleProgram {
 public:
  // input is a shell pipeline ending in '|' whose output becomes the program's standard input.
  // With no input, standard input is /dev/null, so input ends at once. Standard error is merged
  // into the collected output.
  ConsoleProgram(const std::string& input, const std::string& args) {
    // A fixed locale, so the glyph stand-ins are known.
    const std::string command = input + " LC_ALL=C.UTF-8 " RLWT_CONSOLE_PROGRAM " " + args +
                                " 2>&1" + (input.empty() ? " </dev/null" : "");
    pipe_ = ::popen(command.c_str(), "r");
    if (!pipe_) throw std::runtime_error("cannot start " + command);
  }
  // ExitStatus clears pipe_, so pclose runs only once.
  ~ConsoleProgram() {
    if (pipe_) ::pclose(pipe_);
  }
  ConsoleProgram(const ConsoleProgram&) = delete;
  ConsoleProgram& operator=(const ConsoleProgram&) = delete;

  // Everything it printed, once it has ended.
  std::string Output() {
    std::string output;
    char chunk[4096];
    // fread returns 0 only at end of file, so this blocks until the program closes its output.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe_)) > 0;) {
      output.append(chunk, n);
    }
    return output;
  }
  // Call this after Output: pclose waits for the program. A program ended by a signal gives -1.
  int ExitStatus() {
    const int status = ::pclose(pipe_);
    pipe_ = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  FILE* pipe_;
};

// Reelwright's side in these tests: it sees where each command came from, so that it can
// answer there as Reelwright does with ConsolePort=sender.
class StandInReelwright {
 public:
  struct Command {
    std::string bytes;
    std::uint16_t fromPort = 0;
  };

  // Binds UDP port 21000 on loopback and throws if the port cannot be had, so a busy port fails
  // the test at once.
  StandInReelwright() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(21000);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error(std::string("stand-in Reelwright: ") + std::strerror(errno));
    }
  }
  ~StandInReelwright() { ::close(fd_); }
  StandInReelwright(const StandInReelwright&) = delete;
  StandInReelwright& operator=(const StandInReelwright&) = delete;

  // The next command, waiting up to timeoutMs; nothing when none came.
  std::optional<Command> WaitCommand(int timeoutMs) {
    pollfd probe{fd_, POLLIN, 0};
    // No datagram within timeoutMs, or a poll error, gives nothing.
    if (::poll(&probe, 1, timeoutMs) != 1) return std::nullopt;
    // 64 KiB holds any UDP datagram whole.
    char buffer[65536];
    sockaddr_in from{};
    socklen_t size = sizeof from;
    const ssize_t n =
        ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
    if (n < 0) return std::nullopt;
    // The sender's port is kept so that the test can reply to it.
    return Command{std::string(buffer, static_cast<std::size_t>(n)), ntohs(from.sin_port)};
  }

 private:
  int fd_;
};

// Each way of giving commands, with the console port free and with a game client holding
// it: the commands reach Reelwright from the port that gets the answer, and the answer is
// printed. An answer came, so there is no word of a missing one.
TEST(RlwtConsoleProgram, SendsCommandsAndPrintsTheAnswer) {
  const struct {
    const char* what;
    std::string input;
    std::string args;
  } ways[] = {
      {"--send", "", "--send KEY=F5 --send STATUS --wait 1"},
      {"typed lines", "printf 'KEY=F5\\r\\n\\nSTATUS' |", "--wait 1"},
  };
  // With a game running, a listener holds 27001, so the program has to send from some other port.
  for (const bool gameRunning : {false, true}) {
    for (const auto& way : ways) {
      const std::string what = way.what + std::string(gameRunning ? ", game running" : "");
      std::optional<test::ConsoleListener> game;
      if (gameRunning) game.emplace(27001);
      // The receiver binds before the program starts, so the first command cannot arrive at an
      // unbound port.
      StandInReelwright reelwright;
      ConsoleProgram console(way.input, way.args);
      const std::optional<StandInReelwright::Command> key = reelwright.WaitCommand(10000);
      const std::optional<StandInReelwright::Command> status = reelwright.WaitCommand(10000);
      ASSERT_TRUE(key && status) << what;
      EXPECT_EQ(key->bytes,
                "\xFF\xFF\xFF\xFF"
                "KEY=F5")
          << what;
      EXPECT_EQ(status->bytes,
                "\xFF\xFF\xFF\xFF"
                "STATUS")
          << what;
      EXPECT_EQ(status->fromPort, key->fromPort) << what;
      // Commands come from 27001 exactly when no game holds it.
      EXPECT_EQ(status->fromPort == 27001, !gameRunning)
          << what << ": sent from " << status->fromPort;
      // The reply goes to the port the commands came from, and printed is its rendering in UTF-8
      // without colour.
      test::SendRaw(
          PrintPacket("\n\n\n" + Hi("Keyname  : ") + "F5\n\r?\x85 " + Hi("Recording") + "\r"),
          status->fromPort);
      const std::string printed = "\n\n\nKeyname  : F5\n?\u2022 Recording\n";
      const std::string fallback =
          "rlwt-console: port 27001 is taken (by a game client?); sending from port " +
          std::to_string(status->fromPort) +
          ", so replies come back only when Reelwright has ConsolePort=sender\n";
      // The note about the taken port comes before the printed answer.
      EXPECT_EQ(console.Output(), gameRunning ? fallback + printed : printed) << what;
      EXPECT_EQ(console.ExitStatus(), 0) << what;
      if (game) {
        // Nothing reached the game's port, so the program's traffic never went to the client
        // holding it.
        EXPECT_EQ(game->DrainPackets(), std::vector<std::string>()) << what;
      }
    }
  }
}

// With nobody on Reelwright's port, each wait for an answer that passes in silence is told
// once; no wait, no word. Silence is not a failure: the exit status stays 0.
TEST(RlwtConsoleProgram, SaysWhenNoAnswerComes) {
  // No receiver is bound in these cases, so every command goes unanswered.
  const std::string noAnswer =
      "rlwt-console: no answer from Reelwright on port 21000: is it running and listening?\n";
  const struct {
    const char* what;
    std::string input;
    std::string args;
    std::string output;
  } cases[] = {
      {"--send", "", "--send STATUS --wait 0.2", noAnswer},
      {"two commands, one wait", "", "--send STATUS --send TIME --wait 0.2", noAnswer},
      {"another Reelwright port", "", "--send STATUS --port 21001 --wait 0.2",
       "rlwt-console: no answer from Reelwright on port 21001: is it running and listening?\n"},
      {"--wait 0 does not wait", "", "--send STATUS --wait 0", ""},
      {"typed lines, then the linger", "printf 'STATUS\\nTIME\\n' |", "--wait 0.2", noAnswer},
      {"typed lines, input ends at once", "printf 'STATUS\\n' |", "", ""},
      {"a wait after each typed line", "(printf 'STATUS\\n'; sleep 3; printf 'TIME\\n') |",
       "--wait 0.2", noAnswer + noAnswer},
      {"nothing typed", "printf '\\n\\n' |", "--wait 0.2", ""},
  };
  // Two --send commands share one wait and one notice, but each typed line starts its own wait.
  // Typed lines without --wait linger 0, and blank lines send nothing, so there is no wait and no
  // notice.
  for (const auto& c : cases) {
    ConsoleProgram console(c.input, c.args);
    EXPECT_EQ(console.Output(), c.output) << c.what;
    EXPECT_EQ(console.ExitStatus(), 0) << c.what;
  }
}

TEST(RlwtConsoleProgram, ExplainsItselfAndWhyItCannotRun) {
  // The listener holds 27001 for every case, so that the explicit --console-port 27001 finds it in
  // use.
  test::ConsoleListener game(27001);
  const struct {
    std::string args;
    std::string output;
    int status;
  } cases[] = {
      // The port asked for is kept or refused, never swapped for another.
      {"--console-port 27001 --send STATUS",
       "rlwt-console: port 27001 is in use (is a game client running?)\n", 2},
      {"--wait soon",
       "rlwt-console: --wait takes a number of seconds from 0 to 86400, not 'soon'\n"
       "Try 'rlwt-console --help'.\n",
       2},
      {"--help", ConsoleUsage(), 0},
  };
  // Each refusal exits with 2, while --help prints ConsoleUsage and exits with 0.
  for (const auto& c : cases) {
    ConsoleProgram console("", c.args);
    EXPECT_EQ(console.Output(), c.output) << c.args;
    EXPECT_EQ(console.ExitStatus(), c.status) << c.args;
  }
}

}  // namespace
}  // namespace rlwt::console
