#pragma once
// The deterministic backend: an event loop on a virtual clock. Time moves only when the
// caller advances it; timers then tick exactly when due, in order. Socket notifications
// come from real sockets, delivered when the caller pumps them.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/ports.h"

namespace rlwt {

class VirtualLoop : public EventLoopPort, public ClockPort {
 public:
  // now: virtual milliseconds since a local midnight (may run past one day).
  explicit VirtualLoop(std::int64_t now = 0) : now_(now) {}

  std::unique_ptr<TimerPort> CreateTimer(std::chrono::milliseconds interval,
                                         std::function<void()> onTick) override;
  std::unique_ptr<ReadWatchPort> WatchRead(NativeSocket socket,
                                           std::function<void()> onReadable) override;
  std::int32_t LocalMsSinceMidnight() const override;

  std::int64_t Now() const { return now_; }
  // Moves the clock forward by ms, running every tick that falls due on the way.
  void Advance(std::int64_t ms);
  // Delivers read notifications until no watched socket has data waiting.
  // Returns the number of notifications delivered.
  int PumpSockets();
  // Makes the next timer start fail as the system would when it refuses a timer.
  void RefuseTimers(bool refuse) { refuseTimers_ = refuse; }

 private:
  struct Timer {
    std::int64_t interval;
    std::function<void()> onTick;
    bool running = false;
    std::int64_t due = 0;
  };
  class TimerHandle;
  class WatchHandle;

  std::int64_t now_;
  bool refuseTimers_ = false;
  std::uint64_t nextId_ = 0;
  std::map<std::uint64_t, Timer> timers_;
  std::map<std::uint64_t, std::pair<NativeSocket, std::function<void()>>> watches_;
};

}  // namespace rlwt
