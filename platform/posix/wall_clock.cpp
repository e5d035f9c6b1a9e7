#include "platform/wall_clock.h"

#include <time.h>

#include <algorithm>

namespace rlwt {

std::int32_t WallClock::LocalMsSinceMidnight() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second (second 60) must not carry the time past the end of the day.
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
  return static_cast<std::int32_t>(seconds * 1000 + now.tv_nsec / 1'000'000);
}

}  // namespace rlwt
