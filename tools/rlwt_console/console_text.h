#pragma once
// How the game console's 8-bit text looks on a terminal.
#include <string>

#include "platform/ports.h"

namespace rlwt::console {

struct RenderStyle {
  bool colour = false;   // mark alternate-glyph letters with terminal colour codes
  bool unicode = false;  // the terminal takes UTF-8, so stand-in glyphs may use it
};

// Alternate-glyph letters (0x80 and up) as their plain letters, the glyphs 0x83 and 0x85
// as stand-ins, LF CR, LF alone or CR alone as one line end, and every other control byte
// as \xNN, so that no datagram can send escape codes to the terminal.
std::string RenderConsoleText(const Bytes& text, RenderStyle style);

// One datagram that reached the console port, as printed: a print packet as its console
// text, ending in a line end unless it is empty; any other datagram as hex with a note.
std::string RenderDatagram(const Bytes& datagram, RenderStyle style);

}  // namespace rlwt::console
