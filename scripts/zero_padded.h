#pragma once
#include <cstdint>

#include "platform/ports.h"

namespace rlwt {

// The decimal text of number with "0" put in front until it is at least width long.
Bytes ZeroPadded(std::int64_t number, int width);

}  // namespace rlwt
