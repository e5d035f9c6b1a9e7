#pragma once
// The twelve console messages, byte for byte, without the PrintPacket framing.
#include "platform/ports.h"

namespace rlwt {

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
