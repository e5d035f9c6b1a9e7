#pragma once
// Suites run in a private network namespace, so a test may cut the loopback routes to
// make every send fail as a broken network would ("Network is unreachable").
namespace rlwt::test {

void SetLoopbackReachable(bool reachable);

// Loopback is unreachable for as long as this lives.
class LoopbackDown {
 public:
  LoopbackDown() { SetLoopbackReachable(false); }
  ~LoopbackDown() { SetLoopbackReachable(true); }
  LoopbackDown(const LoopbackDown&) = delete;
  LoopbackDown& operator=(const LoopbackDown&) = delete;
};

}  // namespace rlwt::test
