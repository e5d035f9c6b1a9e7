#include "tests/support/loopback.h"

#include <cstdlib>
#include <stdexcept>

namespace rlwt::test {

// Taking the interface down keeps its local routes; deleting them is what makes sends
// fail. Bringing the interface up again restores them.
void SetLoopbackReachable(bool reachable) {
  const char* command =
      reachable ? "ip link set lo down && ip link set lo up"
                : "ip route del local 127.0.0.1 table local && "
                  "ip route del local 127.0.0.0/8 table local";
  if (std::system(command) != 0) {
    throw std::runtime_error("cannot change the loopback routes: run the suite through tools/in-netns");
  }
}

}  // namespace rlwt::test
