#pragma once
// The program's command line, the same in both editions.
#include <functional>
#include <optional>
#include <vector>

#include "platform/ports.h"

namespace rlwt {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  bool listenAtStart = false;  // --on: ON is pressed once the window is first shown
  Bytes refused;               // with kRefuse: the first argument that is not an option
};

// The exit status after an argument that is not an option.
inline constexpr int kRefusedStatus = 2;

// The arguments after the program's name. Any argument that is not an option refuses the
// whole line; otherwise --help goes before --version, and both before running.
CommandLine ParseCommandLine(const std::vector<Bytes>& arguments);

// --help: what the program does, its options and the settings file in use.
Bytes HelpText(const Bytes& settingsFileName);
// --version: "reelwright <version>".
Bytes VersionText(const Bytes& version);
// One line for an argument that is not an option; control bytes in it show as "?".
Bytes RefusalText(const Bytes& argument);

// What the program answers before it opens a window: --help, --version, or a refused
// argument; nothing when it is to run. status 0 is an answer for the user, any other a
// refusal. settingsFileName is asked only for --help, since finding it may make a folder.
struct EarlyAnswer {
  Bytes text;
  int status;
};
std::optional<EarlyAnswer> AnswerBeforeRunning(const CommandLine& line, const Bytes& version,
                                               const std::function<Bytes()>& settingsFileName);

}  // namespace rlwt
