#include "tools/rlwt_console/typed_commands.h"

namespace rlwt::console {

Bytes CommandOfLine(const Bytes& line) {
  Bytes command = line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
  // Lines from files written with CR LF keep a CR once the LF is gone.
  if (command.ends_with('\r')) command.pop_back();
  return command;
}

std::vector<Bytes> TakeTypedCommands(Bytes& pending) {
  std::vector<Bytes> commands;
  std::size_t start = 0;
  for (std::size_t end; (end = pending.find('\n', start)) != pending.npos; start = end + 1) {
    Bytes command = CommandOfLine(pending.substr(start, end + 1 - start));
    if (!command.empty()) commands.push_back(std::move(command));
  }
  pending.erase(0, start);
  return commands;
}

}  // namespace rlwt::console
