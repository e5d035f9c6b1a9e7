#include "control/messages.h"

#include <string_view>

namespace rlwt {

namespace {

// The console's own line end: LF first, then CR.
constexpr std::string_view kLineEnd = "\n\r";
// Every message but the status line opens with three blank lines.
constexpr std::string_view kBlankLines = "\n\n\n";
constexpr std::string_view kCr = "\r";
// The console's bullet glyph, followed by a blank.
constexpr std::string_view kBullet = "\x85 ";
constexpr std::string_view kBannerEdge = "\x83\x83\x83";

constexpr std::string_view kKeyLabel = "Keyname  : ";
constexpr std::string_view kPathLabel = "Pathname : ";
constexpr std::string_view kFileLabel = "Filename : ";

// The console draws bytes from 0x80 on with its alternate glyphs: labels and the program's
// name stand out from the values next to them.
Bytes Hi(std::string_view text) {
  Bytes shifted(text);
  for (char& byte : shifted) byte = static_cast<char>(static_cast<unsigned char>(byte) + 0x80);
  return shifted;
}

Bytes LabelledLine(std::string_view label, const Bytes& value) {
  return Hi(label) + value + Bytes(kLineEnd);
}

Bytes ProgramLine(std::string_view state) {
  return Bytes(kBlankLines) + Bytes(kBullet) + Hi("Reelwright ") + Bytes(state) +
         Bytes(kLineEnd);
}

Bytes ValueMessage(std::string_view label, const Bytes& value) {
  return Bytes(kBlankLines) + Bytes(label) + value + Bytes(kLineEnd);
}

}  // namespace

Bytes ReadyMessage(const Bytes& keyName, const Bytes& pathName) {
  return ProgramLine("ready.") + LabelledLine(kKeyLabel, keyName) +
         LabelledLine(kPathLabel, pathName);
}

Bytes ShutdownMessage() { return ProgramLine("shutting down."); }

Bytes AlarmSetMessage(const Bytes& timeText) { return ValueMessage("Alarm set for : ", timeText); }

Bytes TimeMessage(const Bytes& timeText) { return ValueMessage("Time is : ", timeText); }

Bytes RecordingStatusMessage() { return "?" + Bytes(kBullet) + Hi("Recording") + Bytes(kCr); }

Bytes IdleStatusMessage(const Bytes& keyName, const Bytes& pathName, const Bytes& fileName) {
  return Bytes(kBlankLines) + LabelledLine(kKeyLabel, keyName) +
         LabelledLine(kPathLabel, pathName) + LabelledLine(kFileLabel, fileName) +
         "-- NOT RECORDING -- " + Bytes(kCr);
}

Bytes CounterMessage(const Bytes& counterText) { return ValueMessage("Counter : ", counterText); }

Bytes KeyMessage(const Bytes& keyName) {
  return Bytes(kBlankLines) + LabelledLine(kKeyLabel, keyName);
}

Bytes PathMessage(const Bytes& pathName) {
  return Bytes(kBlankLines) + LabelledLine(kPathLabel, pathName);
}

Bytes FileNameMessage(const Bytes& fileName) {
  return Bytes(kBlankLines) + LabelledLine(kFileLabel, fileName);
}

Bytes PreparedMessage(const Bytes& fileName, const Bytes& counterText) {
  return Bytes(kBlankLines) + "\x85 Start and stop configs prepared for " + fileName +
         Bytes(kLineEnd) + "\x85 Starting with " + fileName + counterText + ".qwd" +
         Bytes(kLineEnd);
}

Bytes AlarmBanner() {
  const Bytes banner = Bytes(kBannerEdge) + Hi("RLWT ALARM") + Bytes(kBannerEdge);
  return banner + Bytes(kLineEnd) + banner + Bytes(kLineEnd) + banner + Bytes(kLineEnd) +
         banner + Bytes(kCr);
}

}  // namespace rlwt
