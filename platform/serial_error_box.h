#pragma once
#include <cstddef>
#include <deque>

#include "platform/ports.h"

namespace rlwt {

// Error boxes one at a time. An open box's own event loop goes on handling events, so a
// failure can come while it is open; a box opened inside the open one would nest without
// end under a flood of failures and exhaust the stack. Such a failure waits instead and its
// box comes up once the open one is dismissed, in the order they came. At most kMaxWaiting
// wait, so a flood holds bounded memory; the backend decides what becomes of the others.
class SerialErrorBox : public ErrorBoxPort {
 public:
  static constexpr std::size_t kMaxWaiting = 16;

  // With no box open: shows this one, then every one that came meanwhile, and returns when
  // the last is dismissed. With a box open: the box waits, or overflows, and it returns.
  void Show(const Bytes& title, const Bytes& message) final;

 protected:
  // Shows one box and returns when the user dismisses it; Show may be called meanwhile.
  virtual void Open(const Bytes& title, const Bytes& message) = 0;
  // A failure that came while kMaxWaiting boxes were waiting.
  virtual void Overflow(const Bytes& title, const Bytes& message) = 0;

 private:
  struct Waiting {
    Bytes title;
    Bytes message;
  };
  bool open_ = false;
  std::deque<Waiting> waiting_;
};

}  // namespace rlwt
