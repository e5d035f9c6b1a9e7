/*
 * Turns the program's arguments into a CommandLine and, for help, version or a refused argument,
 * builds the text and exit status to give before running. ParseCommandLine decides the action.
 * AnswerBeforeRunning turns it into an EarlyAnswer, or nothing for kRun.
 */
#include "app/command_line.h"

namespace rlwt {

CommandLine ParseCommandLine(const std::vector<Bytes>& arguments) {
  CommandLine line;
  bool help = false;
  bool version = false;
  for (const Bytes& argument : arguments) {
    if (argument == "--on") {
      line.listenAtStart = true;
    } else if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else {
      // The first non-option stops parsing at once, so "--help x" is refused with "x" and never
      // shows help.
      line.action = CommandLine::Action::kRefuse;
      line.refused = argument;
      return line;
    }
  }
  // Help wins over version whatever their order: "--version --help" gives the help text.
  if (help) {
    line.action = CommandLine::Action::kHelp;
  } else if (version) {
    line.action = CommandLine::Action::kVersion;
  }
  return line;
}

Bytes HelpText(const Bytes& settingsFileName) {
  return "Usage: reelwright [--on]\n"
         "\n"
         "Records numbered QuakeWorld demos with one key. The game console drives it with\n"
         "\"packet localhost:21000 COMMAND\", and it answers in the console.\n"
         "\n"
         "  --on        open the listener at start, as pressing ON does\n"
         "  --help      show this text and exit\n"
         "  --version   show the version and exit\n"
         "\n"
         "Settings file: " +
         settingsFileName;
}

Bytes VersionText(const Bytes& version) { return "reelwright " + version; }

Bytes RefusalText(const Bytes& argument) {
  Bytes shown = argument;
  for (char& byte : shown) {
    // The unsigned cast keeps bytes 0x80 and above unchanged; only C0 controls and DEL become "?",
    // so "a\tb" shows as "a?b".
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) byte = '?';
  }
  return "reelwright: unknown argument '" + shown + "' (reelwright --help lists the options)";
}

std::optional<EarlyAnswer> AnswerBeforeRunning(const CommandLine& line, const Bytes& version,
                                               const std::function<Bytes()>& settingsFileName) {
  switch (line.action) {
    case CommandLine::Action::kRefuse:
      return EarlyAnswer{RefusalText(line.refused), kRefusedStatus};
    case CommandLine::Action::kVersion:
      return EarlyAnswer{VersionText(version), 0};
    case CommandLine::Action::kHelp:
      // The callback runs only on this path, so other answers never look up the settings file.
      return EarlyAnswer{HelpText(settingsFileName()), 0};
    case CommandLine::Action::kRun:
      break;
  }
  return std::nullopt;
}

}  // namespace rlwt
