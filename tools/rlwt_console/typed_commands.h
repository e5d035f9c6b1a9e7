#pragma once
// Commands typed on standard input, one a line.
#include <vector>

#include "platform/ports.h"

namespace rlwt::console {

// A line's command: the line without its line end, LF or CR LF alike.
Bytes CommandOfLine(const Bytes& line);

// Takes the complete lines from the front of pending and returns their commands, empty
// ones left out. An unfinished last line stays in pending.
std::vector<Bytes> TakeTypedCommands(Bytes& pending);

}  // namespace rlwt::console
