#pragma once
// The twelve console messages, byte for byte, without the PrintPacket framing. Each is
// written by its Write function straight into a writer, the reply buffer when it is sent;
// the functions without Write give the same text as a string.
#include <string_view>

#include "control/console_text.h"
#include "platform/ports.h"

namespace rlwt {

void WriteReadyMessage(ConsoleTextWriter& out, std::string_view keyName, std::string_view pathName);
void WriteShutdownMessage(ConsoleTextWriter& out);
void WriteAlarmSetMessage(ConsoleTextWriter& out, std::string_view timeText);
void WriteTimeMessage(ConsoleTextWriter& out, std::string_view timeText);
void WriteRecordingStatusMessage(ConsoleTextWriter& out);
void WriteIdleStatusMessage(ConsoleTextWriter& out, std::string_view keyName,
                            std::string_view pathName, std::string_view fileName);
void WriteCounterMessage(ConsoleTextWriter& out, std::string_view counterText);
void WriteKeyMessage(ConsoleTextWriter& out, std::string_view keyName);
void WritePathMessage(ConsoleTextWriter& out, std::string_view pathName);
void WriteFileNameMessage(ConsoleTextWriter& out, std::string_view fileName);
void WritePreparedMessage(ConsoleTextWriter& out, std::string_view fileName,
                          std::string_view counterText);
void WriteAlarmBanner(ConsoleTextWriter& out);

Bytes ReadyMessage(const Bytes& keyName, const Bytes& pathName);
Bytes ShutdownMessage();
Bytes AlarmSetMessage(const Bytes& timeText);
Bytes TimeMessage(const Bytes& timeText);
Bytes RecordingStatusMessage();
Bytes IdleStatusMessage(const Bytes& keyName, const Bytes& pathName, const Bytes& fileName);
Bytes CounterMessage(const Bytes& counterText);
Bytes KeyMessage(const Bytes& keyName);
Bytes PathMessage(const Bytes& pathName);
Bytes FileNameMessage(const Bytes& fileName);
Bytes PreparedMessage(const Bytes& fileName, const Bytes& counterText);
Bytes AlarmBanner();

}  // namespace rlwt
