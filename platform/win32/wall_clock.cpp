/*
 * Gives local time of day in milliseconds since midnight: 01:00:00.250 gives 3600250.
 */
#include "platform/wall_clock.h"

#include <windows.h>

namespace rlwt {

std::int32_t WallClock::LocalMsSinceMidnight() const {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  return ((local.wHour * 60 + local.wMinute) * 60 + local.wSecond) * 1000 + local.wMilliseconds;
}

}  // namespace rlwt
