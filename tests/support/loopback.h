#pragma once
// Suites run in a private network namespace, so a test may take the loopback interface
// down to make every send fail as a broken network would.
namespace rlwt::test {

void SetLoopbackUp(bool up);

// Takes loopback down for as long as it lives.
class LoopbackDown {
 public:
  LoopbackDown() { SetLoopbackUp(false); }
  ~LoopbackDown() { SetLoopbackUp(true); }
  LoopbackDown(const LoopbackDown&) = delete;
  LoopbackDown& operator=(const LoopbackDown&) = delete;
};

}  // namespace rlwt::test
