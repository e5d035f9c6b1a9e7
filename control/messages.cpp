/*
 * Writes every console message as a list of pieces into a ConsoleTextWriter, and wraps each writer
 * in a function that returns the text as Bytes through ComposedText. The same Write functions can
 * also fill a packet directly through ControlEndpoint::SendComposed. Labels and the program's name
 * are constants whose bytes are raised by 0x80 while compiling, while the plain texts, blank lines
 * and line ends around them are string views. Both status texts and the alarm banner end with a
 * bare CR; the other messages end with the console's line end.
 */
#include "control/messages.h"

#include <cstddef>

namespace rlwt {

namespace {

// The console draws bytes from 0x80 on with its alternate glyphs: labels and the program's
// name stand out from the values next to them. Shifted when the program is compiled.
template <std::size_t kSize>
class HiText {
 public:
  // consteval makes every HiText a compile-time constant. kSize counts the literal's closing zero,
  // which is dropped: "Recording" gives kSize 10 and 9 shifted bytes, with 'R' (0x52) becoming
  // 0xD2.
  consteval explicit HiText(const char (&text)[kSize]) {
    for (std::size_t i = 0; i < kSize - 1; ++i) {
      bytes_[i] = static_cast<char>(static_cast<unsigned char>(text[i]) + 0x80);
    }
  }
  // The view has kSize - 1 bytes and no closing zero, so it must be used by length, never as a C
  // string.
  constexpr operator std::string_view() const { return {bytes_, kSize - 1}; }

 private:
  char bytes_[kSize - 1]{};
};

// The console's own line end: LF first, then CR.
constexpr std::string_view kLineEnd = "\n\r";
// Every message but the status line opens with three blank lines.
constexpr std::string_view kBlankLines = "\n\n\n";
// Ends the status texts and the alarm banner in place of kLineEnd.
constexpr std::string_view kCr = "\r";
// The console's bullet glyph, followed by a blank.
constexpr std::string_view kBullet = "\x85 ";
constexpr std::string_view kBannerEdge = "\x83\x83\x83";
// Four banner lines are joined by three line ends.
constexpr int kBannerLines = 4;

// Both label texts are 11 characters, so the values written after them line up.
constexpr HiText kKeyLabel("Keyname  : ");
constexpr HiText kPathLabel("Pathname : ");
constexpr HiText kFileLabel("Filename : ");
constexpr HiText kProgramName("Reelwright ");
constexpr HiText kRecording("Recording");
constexpr HiText kAlarm("RLWT ALARM");

}  // namespace

// Each message is written with one Write, so that its pieces are copied after one check of
// the room.

void WriteReadyMessage(ConsoleTextWriter& out, std::string_view keyName,
                       std::string_view pathName) {
  // Each value follows its label directly, so an empty keyName leaves the label followed at once
  // by the line end.
  out.Write(kBlankLines, kBullet, kProgramName, "ready.", kLineEnd,  //
            kKeyLabel, keyName, kLineEnd,                            //
            kPathLabel, pathName, kLineEnd);
}

void WriteShutdownMessage(ConsoleTextWriter& out) {
  out.Write(kBlankLines, kBullet, kProgramName, "shutting down.", kLineEnd);
}

void WriteAlarmSetMessage(ConsoleTextWriter& out, std::string_view timeText) {
  out.Write(kBlankLines, "Alarm set for : ", timeText, kLineEnd);
}

void WriteTimeMessage(ConsoleTextWriter& out, std::string_view timeText) {
  out.Write(kBlankLines, "Time is : ", timeText, kLineEnd);
}

// Unlike the idle status, no blank lines come first: the text opens with "?" and the bullet.
void WriteRecordingStatusMessage(ConsoleTextWriter& out) {
  out.Write("?", kBullet, kRecording, kCr);
}

void WriteIdleStatusMessage(ConsoleTextWriter& out, std::string_view keyName,
                            std::string_view pathName, std::string_view fileName) {
  // With fileName empty, as the benchmark floors pass it, the file line is its label followed at
  // once by the line end.
  out.Write(kBlankLines,                     //
            kKeyLabel, keyName, kLineEnd,    //
            kPathLabel, pathName, kLineEnd,  //
            kFileLabel, fileName, kLineEnd,  //
            "-- NOT RECORDING -- ", kCr);
}

void WriteCounterMessage(ConsoleTextWriter& out, std::string_view counterText) {
  out.Write(kBlankLines, "Counter : ", counterText, kLineEnd);
}

// The answers to the commands that set or show one setting.

void WriteKeyMessage(ConsoleTextWriter& out, std::string_view keyName) {
  // The setting answers share one shape: three blank lines, the label, the value and a line end.
  out.Write(kBlankLines, kKeyLabel, keyName, kLineEnd);
}

void WritePathMessage(ConsoleTextWriter& out, std::string_view pathName) {
  out.Write(kBlankLines, kPathLabel, pathName, kLineEnd);
}

void WriteFileNameMessage(ConsoleTextWriter& out, std::string_view fileName) {
  out.Write(kBlankLines, kFileLabel, fileName, kLineEnd);
}

void WritePreparedMessage(ConsoleTextWriter& out, std::string_view fileName,
                          std::string_view counterText) {
  // fileName, counterText and ".qwd" run together with no separator: "demo" and "0003" give
  // demo0003.qwd.
  out.Write(kBlankLines, kBullet, "Start and stop configs prepared for ", fileName, kLineEnd,  //
            kBullet, "Starting with ", fileName, counterText, ".qwd", kLineEnd);
}

void WriteAlarmBanner(ConsoleTextWriter& out) {
  // kLineEnd is written only between lines, with <<. The banner is 4 × 16 bytes of edges and
  // label, 3 × 2 bytes of line ends and the closing CR: 71 bytes.
  for (int line = 0; line < kBannerLines; ++line) {
    if (line > 0) out << kLineEnd;
    out.Write(kBannerEdge, kAlarm, kBannerEdge);
  }
  out << kCr;
}

// ComposedText calls the lambda again when the text passes 256 bytes, so it must write the same
// text both times. The captured references stay valid for the whole call.
Bytes ReadyMessage(const Bytes& keyName, const Bytes& pathName) {
  return ComposedText([&](ConsoleTextWriter& out) { WriteReadyMessage(out, keyName, pathName); });
}

// A writer that takes no values is passed as the function itself.
Bytes ShutdownMessage() { return ComposedText(WriteShutdownMessage); }

Bytes AlarmSetMessage(const Bytes& timeText) {
  return ComposedText([&](ConsoleTextWriter& out) { WriteAlarmSetMessage(out, timeText); });
}

Bytes TimeMessage(const Bytes& timeText) {
  return ComposedText([&](ConsoleTextWriter& out) { WriteTimeMessage(out, timeText); });
}

Bytes RecordingStatusMessage() { return ComposedText(WriteRecordingStatusMessage); }

Bytes IdleStatusMessage(const Bytes& keyName, const Bytes& pathName, const Bytes& fileName) {
  return ComposedText(
      [&](ConsoleTextWriter& out) { WriteIdleStatusMessage(out, keyName, pathName, fileName); });
}

Bytes CounterMessage(const Bytes& counterText) {
  return ComposedText([&](ConsoleTextWriter& out) { WriteCounterMessage(out, counterText); });
}

Bytes KeyMessage(const Bytes& keyName) {
  return ComposedText([&](ConsoleTextWriter& out) { WriteKeyMessage(out, keyName); });
}

Bytes PathMessage(const Bytes& pathName) {
  return ComposedText([&](ConsoleTextWriter& out) { WritePathMessage(out, pathName); });
}

Bytes FileNameMessage(const Bytes& fileName) {
  return ComposedText([&](ConsoleTextWriter& out) { WriteFileNameMessage(out, fileName); });
}

Bytes PreparedMessage(const Bytes& fileName, const Bytes& counterText) {
  return ComposedText(
      [&](ConsoleTextWriter& out) { WritePreparedMessage(out, fileName, counterText); });
}

// At 71 bytes the banner fits the first room and is written only once.
Bytes AlarmBanner() { return ComposedText(WriteAlarmBanner); }

}  // namespace rlwt
