#pragma once
// The alarm clock: a time of day, and the banners it still has to ring. Armed, it ticks
// every two seconds; each tick after the alarm time rings one banner, five in all.
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/controls.h"
#include "platform/ports.h"

namespace rlwt {

class Alarm {
 public:
  static constexpr std::chrono::milliseconds kInterval{2000};
  static constexpr int kBanners = 5;

  // onTick runs at each tick while the alarm is armed.
  Alarm(EventLoopPort& loop, std::function<void()> onTick);

  // Milliseconds since midnight, whole seconds.
  std::int32_t Time() const { return time_; }
  void SetTime(std::int32_t msSinceMidnight) { time_ = msSinceMidnight; }

  // Five banners to go. A running tick rhythm is kept: a second alarm rings on the beat of
  // the first. Throws TimerUnavailable, leaving the count as it was.
  void Arm();
  bool Armed() const { return alarmTimer_.Enabled(); }
  int BannersLeft() const { return bannersLeft_; }

  // Times of day are compared in whole milliseconds since midnight, with no date: after
  // midnight an armed alarm waits for its time on the next day.
  bool DueAt(std::int32_t msSinceMidnight) const { return msSinceMidnight > time_; }
  // Counts a banner that went out; after the last one the alarm stops ticking.
  void BannerRung();

 private:
  PeriodicTimer alarmTimer_;
  std::int32_t time_ = 0;
  int bannersLeft_ = 0;
};

}  // namespace rlwt
