/*
 * Turns the program's arguments into ConsoleOptions, throwing UsageError for anything it cannot
 * follow. Each option that takes a value is looked up in a table whose entry writes the parsed
 * value into a ParsedLine. The value may follow as name=value or as the next argument. --wait is
 * held apart until every argument is read, because its default depends on whether any --send was
 * given.
 */
#include "tools/rlwt_console/console_options.h"

#include <charconv>
#include <cmath>

namespace rlwt::console {

namespace {

using std::chrono::milliseconds;

// Long enough for anyone watching; short enough that the milliseconds cannot overflow.
constexpr double kMaxWaitSeconds = 86400;

// wait stays empty when --wait is absent, which is different from an explicit --wait 0.
struct ParsedLine {
  ConsoleOptions options;
  std::optional<milliseconds> wait;
};

// The whole text must be consumed, so "12x" and "" are refused; from_chars also refuses leading
// spaces and a leading '+'.
template <typename Number>
bool ParseWhole(const std::string& text, Number& number) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && stop == end;
}

std::uint16_t ParsePort(const std::string& name, const std::string& value) {
  unsigned port = 0;
  // Values too large for unsigned fail in from_chars; 0 is refused here, so a port given by the
  // user is never one the system picks.
  if (!ParseWhole(value, port) || port < 1 || port > 65535) {
    throw UsageError(name + " takes a port number from 1 to 65535, not '" + value + "'");
  }
  return static_cast<std::uint16_t>(port);
}

milliseconds ParseSeconds(const std::string& name, const std::string& value) {
  double seconds = -1;
  // The negated test also turns away "nan".
  if (!ParseWhole(value, seconds) || !(seconds >= 0 && seconds <= kMaxWaitSeconds)) {
    throw UsageError(name + " takes a number of seconds from 0 to 86400, not '" + value + "'");
  }
  // Rounded to whole milliseconds, e.g. "1.5" gives 1500 and "0.0004" gives 0; at most 86400000,
  // which fits easily.
  return milliseconds(std::llround(seconds * 1000));
}

// The captureless lambdas in the table convert to this plain function pointer, which lets the
// table be constexpr.
struct ValueOption {
  const char* name;
  void (*apply)(ParsedLine& parsed, const std::string& name, const std::string& value);
};

// Repeated --send values accumulate in order; for the other options the last one given wins.
constexpr ValueOption kValueOptions[] = {
    {"--send", [](ParsedLine& p, const std::string&,
                  const std::string& value) { p.options.commands.push_back(value); }},
    {"--wait", [](ParsedLine& p, const std::string& name,
                  const std::string& value) { p.wait = ParseSeconds(name, value); }},
    {"--port", [](ParsedLine& p, const std::string& name,
                  const std::string& value) { p.options.reelwrightPort = ParsePort(name, value); }},
    {"--console-port",
     [](ParsedLine& p, const std::string& name, const std::string& value) {
       p.options.consolePort = ParsePort(name, value);
     }},
};

const ValueOption* FindValueOption(const std::string& name) {
  for (const ValueOption& option : kValueOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

ConsoleOptions ParseConsoleOptions(const std::vector<std::string>& args) {
  ParsedLine parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // Only arguments starting with "--" are split, at the first '=': "--send=a=b" sends "a=b",
    // while "-h=x" stays whole and is reported as unknown.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    // "--help=x" carries a value, so it skips this branch and fails as an unknown argument.
    if ((name == "--help" || name == "-h") && !value) {
      parsed.options.help = true;
      continue;
    }
    const ValueOption* option = FindValueOption(name);
    if (!option) throw UsageError("unknown argument '" + args[i] + "'");
    if (!value) {
      if (i + 1 == args.size()) throw UsageError(name + " needs a value");
      // The next argument is taken as the value even when it starts with "--", e.g. "--send
      // --wait" sends the text "--wait".
      value = args[++i];
    }
    option->apply(parsed, name, *value);
  }
  // An explicit --wait always wins; otherwise it lingers kAnswerWait after --send commands and not
  // at all after standard input.
  parsed.options.lingerAfterCommands =
      parsed.wait.value_or(parsed.options.commands.empty() ? milliseconds(0) : kAnswerWait);
  return parsed.options;
}

const char* ConsoleUsage() {
  return R"(Usage: rlwt-console [--send COMMAND]... [--wait SECONDS] [--port N] [--console-port N]

A terminal stand-in for the game console. It listens on 127.0.0.1:27001, where the
game client would, and prints the console text of every print datagram Reelwright
sends there. Letters in the console's alternate glyphs are shown plainly, coloured
when the output is a terminal; the glyphs 0x83 and 0x85 are shown as stand-ins, other
control bytes as \xNN. Datagrams of any other form are shown in hex.

Each line read from standard input is sent to Reelwright as a control datagram, as
the game's "packet localhost:21000 COMMAND" sends it. Empty lines are skipped; the
program ends when the input ends. When no datagram comes back within a second of a
line, or within the --wait time after the last command, it says so on standard error.

  --send COMMAND      send COMMAND instead of reading standard input; may be repeated
  --wait SECONDS      go on listening this long after the last command, then exit
                      (default 1 with --send, else 0)
  --port N            Reelwright's control port (default 21000)
  --console-port N    the port to listen on (default 27001)
  -h, --help          show this text

Example: rlwt-console --send STATUS --wait 2

When a game client on this machine holds port 27001, it listens on a port the system
picks and sends from there; replies come back to it only when Reelwright has
ConsolePort=sender in rlwt.ini. A port given with --console-port is not swapped.

Exit status: 0 done (answered or not), 1 a network failure, 2 bad arguments or the
--console-port is in use.
)";
}

}  // namespace rlwt::console
