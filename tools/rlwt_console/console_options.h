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

struct ConsoleOptions {
  std::uint16_t consolePort = 27001;     // where the game client listens; we take its place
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
