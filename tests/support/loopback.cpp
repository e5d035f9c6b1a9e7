/*
 * Runs the command that deletes or restores the loopback routes, throwing when it exits nonzero.
 */
#include "tests/support/loopback.h"

#include <cstdlib>
#include <stdexcept>

namespace rlwt::test {

void SetLoopbackReachable(bool reachable) {
  if (std::system(LoopbackRoutesCommand(reachable)) != 0) {
    throw std::runtime_error(
        "cannot change the loopback routes: run the suite through tools/in-netns");
  }
}

}  // namespace rlwt::test
