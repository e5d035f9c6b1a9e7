#pragma once
#include "platform/ports.h"

namespace rlwt {

// The application's error box: stop icon, one OK button, modal over every window of the
// program. Its own event loop keeps timers and sockets served while it is open.
class QtErrorBox : public ErrorBoxPort {
 public:
  void Show(const Bytes& title, const Bytes& message) override;

  // Without a display nobody could see or dismiss a box: failures then go to the standard
  // error stream and the program carries on.
  static void WriteToStandardError(bool enabled) { writeToStandardError_ = enabled; }

 private:
  static inline bool writeToStandardError_ = false;
};

}  // namespace rlwt
