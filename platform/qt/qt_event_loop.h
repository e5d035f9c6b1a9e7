#pragma once
// The event loop ports on Qt's own loop: QTimer for timers, QSocketNotifier for sockets.
#include "platform/ports.h"

namespace rlwt {

class QtEventLoop : public EventLoopPort {
 public:
  std::unique_ptr<TimerPort> CreateTimer(std::chrono::milliseconds interval,
                                         std::function<void()> onTick) override;
  std::unique_ptr<ReadWatchPort> WatchRead(NativeSocket socket,
                                           std::function<void()> onReadable) override;
};

}  // namespace rlwt
