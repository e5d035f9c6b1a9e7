/*
 * Simulates timers and socket watches on a clock that moves only through Advance. Entries live in
 * the loop's maps under growing ids from nextId_, so map order is creation order. Each returned
 * handle erases its entry when destroyed, and it refers to the loop, so it must not outlive it.
 */
#include "tests/support/virtual_loop.h"

#include "platform/errors.h"
#include "platform/time_locale.h"
#include "platform/udp_socket.h"

namespace rlwt {

class VirtualLoop::TimerHandle : public TimerPort {
 public:
  TimerHandle(VirtualLoop& loop, std::uint64_t id) : loop_(loop), id_(id) {}
  ~TimerHandle() override { loop_.timers_.erase(id_); }
  // While refuseTimers_ is set, every Start throws. Otherwise it schedules the first tick one
  // interval from now, so restarting a running timer pushes its tick back.
  void Start() override {
    if (loop_.refuseTimers_) throw TimerUnavailable("Not enough timers available");
    Timer& timer = loop_.timers_.at(id_);
    timer.running = true;
    timer.due = loop_.now_ + timer.interval;
  }
  void Stop() override { loop_.timers_.at(id_).running = false; }

 private:
  VirtualLoop& loop_;
  std::uint64_t id_;
};

class VirtualLoop::WatchHandle : public ReadWatchPort {
 public:
  WatchHandle(VirtualLoop& loop, std::uint64_t id) : loop_(loop), id_(id) {}
  ~WatchHandle() override { loop_.watches_.erase(id_); }

 private:
  VirtualLoop& loop_;
  std::uint64_t id_;
};

std::unique_ptr<TimerPort> VirtualLoop::CreateTimer(std::chrono::milliseconds interval,
                                                    std::function<void()> onTick) {
  const std::uint64_t id = nextId_++;
  timers_.emplace(id, Timer{interval.count(), std::move(onTick)});
  return std::make_unique<TimerHandle>(*this, id);
}

std::unique_ptr<ReadWatchPort> VirtualLoop::WatchRead(NativeSocket socket,
                                                      std::function<void()> onReadable) {
  const std::uint64_t id = nextId_++;
  watches_.emplace(id, std::make_pair(socket, std::move(onReadable)));
  return std::make_unique<WatchHandle>(*this, id);
}

std::int32_t VirtualLoop::LocalMsSinceMidnight() const {
  // The double modulo wraps negative times: a now_ of -1 gives kMsPerDay - 1, and kMsPerDay + 5
  // gives 5.
  return static_cast<std::int32_t>(((now_ % kMsPerDay) + kMsPerDay) % kMsPerDay);
}

void VirtualLoop::Advance(std::int64_t ms) {
  const std::int64_t end = now_ + ms;
  for (;;) {
    // The earliest due timer; ties go to the one created first, as on a real loop.
    std::uint64_t nextId = 0;
    const Timer* next = nullptr;
    // The scan is redone after each tick because the handler may start, stop, create or destroy
    // timers. The strict < keeps the lowest id on a tie.
    for (const auto& [id, timer] : timers_) {
      if (timer.running && timer.due <= end && (!next || timer.due < next->due)) {
        next = &timer;
        nextId = id;
      }
    }
    if (!next) break;
    // Example: with interval 10, started at 0, Advance(25) ticks at 10 and then 20, with now_ at
    // each tick's time, and leaves now_ at 25.
    now_ = next->due;
    Timer& timer = timers_.at(nextId);
    timer.due += timer.interval;
    std::function<void()> onTick = timer.onTick;  // the handler may destroy the timer
    onTick();
  }
  now_ = end;
}

int VirtualLoop::PumpSockets() {
  int delivered = 0;
  for (bool any = true; any;) {
    any = false;
    // Ids are copied first because handlers may add or remove watches; removed ones are skipped.
    // Passes repeat until one delivers nothing.
    std::vector<std::uint64_t> ids;
    for (const auto& entry : watches_) ids.push_back(entry.first);
    for (std::uint64_t id : ids) {
      auto watch = watches_.find(id);
      if (watch == watches_.end()) continue;
      if (DataWaiting(std::span(&watch->second.first, 1))) {
        std::function<void()> onReadable = watch->second.second;
        onReadable();
        ++delivered;
        any = true;
      }
    }
  }
  return delivered;
}

}  // namespace rlwt
