/*
 * Renders datagrams that reach the console port as terminal text. RenderDatagram accepts a print
 * packet (four 0xFF bytes and 'n', then text ending in a NUL) and passes its text to
 * RenderConsoleText. That function maps each byte through GlyphOf and emits colour codes only
 * where the text switches between alternate and plain glyphs. Every other datagram is listed byte
 * by byte in hex.
 */
#include "tools/rlwt_console/console_text.h"

#include <cstdio>

namespace rlwt::console {

namespace {

constexpr char kLF = '\x0A';
constexpr char kCR = '\x0D';
constexpr const char* kHiColour = "\x1b[33m";
constexpr const char* kPlainColour = "\x1b[0m";
const Bytes kPrintHeader = "\xFF\xFF\xFF\xFFn";

struct Glyph {
  std::string text;
  bool hi;  // drawn in the alternate glyphs
};

// Eight bytes hold the longest result, "\xFF" or " ff", plus the terminating NUL.
std::string Hex(unsigned char byte, const char* format) {
  char text[8];
  std::snprintf(text, sizeof text, format, byte);
  return text;
}

Glyph GlyphOf(unsigned char byte, bool unicode) {
  // These two are checked before the high bit is dropped because their low seven bits are control
  // codes.
  if (byte == 0x83) return {unicode ? "\u25A0" : "#", false};
  if (byte == 0x85) return {unicode ? "\u2022" : "*", false};
  // Dropping the high bit maps alternate glyphs to letters, e.g. 0xC1 becomes 'A' marked hi, while
  // 0x9B becomes 0x1B and falls through to hex, so no escape reaches the terminal.
  const unsigned char plain = byte & 0x7F;
  if (plain >= 0x20 && plain < 0x7F) {
    return {std::string(1, static_cast<char>(plain)), byte >= 0x80};
  }
  return {Hex(byte, "\\x%02X"), false};
}

}  // namespace

std::string RenderConsoleText(const Bytes& text, RenderStyle style) {
  std::string shown;
  bool inHi = false;
  // inHi is tracked even without colour, so a code is written only on a change between plain and
  // alternate text.
  const auto setHi = [&](bool hi) {
    if (style.colour && hi != inHi) shown += hi ? kHiColour : kPlainColour;
    inHi = hi;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kLF || text[i] == kCR) {
      setHi(false);
      shown += '\n';
      // The console ends its lines with LF CR: the pair is one line end.
      if (text[i] == kLF && i + 1 < text.size() && text[i + 1] == kCR) ++i;
      continue;
    }
    const Glyph glyph = GlyphOf(static_cast<unsigned char>(text[i]), style.unicode);
    setHi(glyph.hi);
    shown += glyph.text;
  }
  // Ends any open colour so the terminal is left plain after each text.
  setHi(false);
  return shown;
}

std::string RenderDatagram(const Bytes& datagram, RenderStyle style) {
  // The text stops at the first NUL after the header and anything beyond it is ignored; without a
  // NUL the datagram is shown in hex even if the header matches.
  const std::size_t end = datagram.find('\0', kPrintHeader.size());
  if (datagram.starts_with(kPrintHeader) && end != datagram.npos) {
    const Bytes text = datagram.substr(kPrintHeader.size(), end - kPrintHeader.size());
    std::string shown = RenderConsoleText(text, style);
    if (!shown.empty() && !shown.ends_with('\n')) shown += '\n';
    return shown;
  }
  std::string shown = "(not a print packet, " + std::to_string(datagram.size()) + " bytes)";
  for (const char byte : datagram) shown += Hex(static_cast<unsigned char>(byte), " %02x");
  return shown + '\n';
}

}  // namespace rlwt::console
