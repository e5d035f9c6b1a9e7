#pragma once
// The machine's own clock, with its time zone and daylight saving applied.
#include "platform/ports.h"

namespace rlwt {

class WallClock : public ClockPort {
 public:
  std::int32_t LocalMsSinceMidnight() const override;
};

}  // namespace rlwt
