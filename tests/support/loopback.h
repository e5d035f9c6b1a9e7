#pragma once
// Suites run in a private network namespace, so a test may cut the loopback routes to
// make every send fail as a broken network would ("Network is unreachable").
namespace rlwt::test {

void SetLoopbackReachable(bool reachable);

// The shell command that does it. Taking the interface down keeps its local routes;
// deleting them is what makes sends fail. Bringing the interface up again restores them.
inline const char* LoopbackRoutesCommand(bool reachable) {
  return reachable ? "ip link set lo down && ip link set lo up"
                   : "ip route del local 127.0.0.1 table local && "
                     "ip route del local 127.0.0.0/8 table local";
}

// Loopback is unreachable for as long as this lives.
class LoopbackDown {
 public:
  LoopbackDown() { SetLoopbackReachable(false); }
  ~LoopbackDown() { SetLoopbackReachable(true); }
  LoopbackDown(const LoopbackDown&) = delete;
  LoopbackDown& operator=(const LoopbackDown&) = delete;
};

}  // namespace rlwt::test
