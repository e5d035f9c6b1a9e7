#include "tests/support/loopback.h"

#include <cstdlib>
#include <stdexcept>

namespace rlwt::test {

void SetLoopbackUp(bool up) {
  if (std::system(up ? "ip link set lo up" : "ip link set lo down") != 0) {
    throw std::runtime_error("cannot switch loopback: run the suite through tools/in-netns");
  }
}

}  // namespace rlwt::test
