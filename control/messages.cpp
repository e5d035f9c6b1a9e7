#include "control/messages.h"

#include <cstddef>
#include <string_view>
#include <utility>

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
constexpr int kBannerLines = 4;

constexpr std::string_view kKeyLabel = "Keyname  : ";
constexpr std::string_view kPathLabel = "Pathname : ";
constexpr std::string_view kFileLabel = "Filename : ";

// A message grows in one string: a reply costs one allocation, not one per piece.
class Message {
 public:
  Message() { text_.reserve(kTypicalSize); }

  Message& Plain(std::string_view text) {
    text_.append(text);
    return *this;
  }

  // The console draws bytes from 0x80 on with its alternate glyphs: labels and the program's
  // name stand out from the values next to them.
  Message& Hi(std::string_view text) {
    const std::size_t start = text_.size();
    text_.append(text);
    for (std::size_t at = start; at < text_.size(); ++at) {
      text_[at] = static_cast<char>(static_cast<unsigned char>(text_[at]) + 0x80);
    }
    return *this;
  }

  Message& LabelledLine(std::string_view label, std::string_view value) {
    return Hi(label).Plain(value).Plain(kLineEnd);
  }

  Message& ProgramLine(std::string_view state) {
    return Plain(kBlankLines).Plain(kBullet).Hi("Reelwright ").Plain(state).Plain(kLineEnd);
  }

  Message& ValueLine(std::string_view label, std::string_view value) {
    return Plain(kBlankLines).Plain(label).Plain(value).Plain(kLineEnd);
  }

  Bytes Text() { return std::move(text_); }

 private:
  static constexpr std::size_t kTypicalSize = 128;
  Bytes text_;
};

// The answer to a command that sets or shows one setting.
Bytes SettingMessage(std::string_view label, const Bytes& value) {
  return Message().Plain(kBlankLines).LabelledLine(label, value).Text();
}

}  // namespace

Bytes ReadyMessage(const Bytes& keyName, const Bytes& pathName) {
  return Message()
      .ProgramLine("ready.")
      .LabelledLine(kKeyLabel, keyName)
      .LabelledLine(kPathLabel, pathName)
      .Text();
}

Bytes ShutdownMessage() { return Message().ProgramLine("shutting down.").Text(); }

Bytes AlarmSetMessage(const Bytes& timeText) {
  return Message().ValueLine("Alarm set for : ", timeText).Text();
}

Bytes TimeMessage(const Bytes& timeText) {
  return Message().ValueLine("Time is : ", timeText).Text();
}

Bytes RecordingStatusMessage() {
  return Message().Plain("?").Plain(kBullet).Hi("Recording").Plain(kCr).Text();
}

Bytes IdleStatusMessage(const Bytes& keyName, const Bytes& pathName, const Bytes& fileName) {
  return Message()
      .Plain(kBlankLines)
      .LabelledLine(kKeyLabel, keyName)
      .LabelledLine(kPathLabel, pathName)
      .LabelledLine(kFileLabel, fileName)
      .Plain("-- NOT RECORDING -- ")
      .Plain(kCr)
      .Text();
}

Bytes CounterMessage(const Bytes& counterText) {
  return Message().ValueLine("Counter : ", counterText).Text();
}

Bytes KeyMessage(const Bytes& keyName) { return SettingMessage(kKeyLabel, keyName); }

Bytes PathMessage(const Bytes& pathName) { return SettingMessage(kPathLabel, pathName); }

Bytes FileNameMessage(const Bytes& fileName) { return SettingMessage(kFileLabel, fileName); }

Bytes PreparedMessage(const Bytes& fileName, const Bytes& counterText) {
  return Message()
      .Plain(kBlankLines)
      .Plain("\x85 Start and stop configs prepared for ")
      .Plain(fileName)
      .Plain(kLineEnd)
      .Plain("\x85 Starting with ")
      .Plain(fileName)
      .Plain(counterText)
      .Plain(".qwd")
      .Plain(kLineEnd)
      .Text();
}

Bytes AlarmBanner() {
  Message banner;
  for (int line = 0; line < kBannerLines; ++line) {
    if (line > 0) banner.Plain(kLineEnd);
    banner.Plain(kBannerEdge).Hi("RLWT ALARM").Plain(kBannerEdge);
  }
  return banner.Plain(kCr).Text();
}

}  // namespace rlwt
