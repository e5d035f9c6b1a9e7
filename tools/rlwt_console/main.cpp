// rlwt-console: a terminal stand-in for the game console, to talk to Reelwright
// without a game client.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <optional>

#include "tools/rlwt_console/console_link.h"
#include "tools/rlwt_console/console_options.h"
#include "tools/rlwt_console/console_session.h"
#include "tools/rlwt_console/console_text.h"

namespace {

using namespace rlwt::console;

constexpr int kFailed = 1;
constexpr int kRefused = 2;  // bad arguments, or the --console-port is taken

bool TerminalTakesUtf8() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
}

// A port given on the command line is kept or refused; the game's port gives way to a
// port of our own, so that rlwt-console works beside a running game.
void OpenLink(std::optional<ConsoleLink>& link, const ConsoleOptions& options) {
  if (options.consolePort) {
    link.emplace(*options.consolePort, options.reelwrightPort);
    return;
  }
  try {
    link.emplace(kGameConsolePort, options.reelwrightPort);
  } catch (const PortInUseError&) {
    link.emplace(0, options.reelwrightPort);
    std::cerr << "rlwt-console: port " << kGameConsolePort
              << " is taken (by a game client?); sending from port " << link->Port()
              << ", so replies come back only when Reelwright has ConsolePort=sender\n";
  }
}

void GreetTypist(const ConsoleLink& link, const ConsoleOptions& options) {
  std::cerr << "rlwt-console: listening on 127.0.0.1:" << link.Port()
            << "; each line goes to Reelwright on 127.0.0.1:" << options.reelwrightPort
            << "; end with Ctrl-D\n";
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const ConsoleOptions options = ParseConsoleOptions({argv + 1, argv + argc});
    if (options.help) {
      std::cout << ConsoleUsage();
      return 0;
    }
    const RenderStyle style{.colour = ::isatty(STDOUT_FILENO) == 1, .unicode = TerminalTakesUtf8()};
    std::optional<ConsoleLink> link;
    OpenLink(link, options);
    if (options.commands.empty() && ::isatty(STDIN_FILENO) == 1) GreetTypist(*link, options);
    RunConsoleSession(*link, options, style);
    return 0;
  } catch (const UsageError& error) {
    std::cerr << "rlwt-console: " << error.what() << "\nTry 'rlwt-console --help'.\n";
    return kRefused;
  } catch (const PortInUseError& error) {
    std::cerr << "rlwt-console: " << error.what() << '\n';
    return kRefused;
  } catch (const rlwt::Failure& error) {
    std::cerr << "rlwt-console: " << error.what() << '\n';
    return kFailed;
  }
}
