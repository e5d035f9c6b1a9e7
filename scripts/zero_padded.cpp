/*
 * Gives the decimal text of number, with zeros put in front until it is width long.
 */
#include "scripts/zero_padded.h"

#include <string>

namespace rlwt {

Bytes ZeroPadded(std::int64_t number, int width) {
  Bytes text = std::to_string(number);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace rlwt
