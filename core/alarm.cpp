/*
 * Arms the alarm's periodic timer and counts down its banners, stopping the timer once none
 * remain.
 */
#include "core/alarm.h"

#include <utility>

namespace rlwt {

Alarm::Alarm(EventLoopPort& loop, std::function<void()> onTick)
    : alarmTimer_(loop, kInterval, std::move(onTick)) {}

void Alarm::Arm() {
  alarmTimer_.SetEnabled(true);
  bannersLeft_ = kBanners;
}

void Alarm::BannerRung() {
  --bannersLeft_;
  if (bannersLeft_ < 1) alarmTimer_.SetEnabled(false);
}

}  // namespace rlwt
