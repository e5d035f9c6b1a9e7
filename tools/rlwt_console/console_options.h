#pragma once
// What rlwt-console is asked to do, read from its command line.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/ports.h"

namespace rlwt::console {

// A command line that cannot be followed; the message says why.
class UsageError : public Failure {
 public:
  using Failure::Failure;
};

// Where the game client listens for console text; rlwt-console takes its place when free.
constexpr std::uint16_t kGameConsolePort = 27001;
// How long a command waits for an answer, unless --wait says otherwise: Reelwright
// answers at once, and a second leaves room for a busy machine.
constexpr std::chrono::milliseconds kAnswerWait{1000};

struct ConsoleOptions {
  // --console-port. Without it: the game's port, or one of our own when a game holds that.
  std::optional<std::uint16_t> consolePort;
  std::uint16_t reelwrightPort = 21000;  // where the commands go
  std::vector<Bytes> commands;           // --send, in order; empty: read standard input
  // How long to go on listening once the last command is sent.
  std::chrono::milliseconds lingerAfterCommands{0};
  bool help = false;

  friend bool operator==(const ConsoleOptions&, const ConsoleOptions&) = default;
};

// args are the arguments after the program's name. Throws UsageError.
ConsoleOptions ParseConsoleOptions(const std::vector<std::string>& args);

const char* ConsoleUsage();

}  // namespace rlwt::console
