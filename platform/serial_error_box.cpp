#include "platform/serial_error_box.h"

#include <utility>

namespace rlwt {

void SerialErrorBox::Show(const Bytes& title, const Bytes& message) {
  if (open_) {
    if (waiting_.size() < kMaxWaiting) {
      waiting_.push_back({title, message});
    } else {
      Overflow(title, message);
    }
    return;
  }
  open_ = true;
  // A box that fails to open must not keep every later one waiting for ever.
  struct Closing {
    bool& open;
    ~Closing() { open = false; }
  } const closing{open_};
  Open(title, message);
  while (!waiting_.empty()) {
    const Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    Open(next.title, next.message);
  }
}

}  // namespace rlwt
