#pragma once
#include "platform/serial_error_box.h"

namespace rlwt {

// The application's error box: stop icon, one OK button, modal over every window of the
// program. Its own event loop keeps timers and sockets served while it is open. A failure
// beyond the boxes that may wait is written to the standard error stream.
class QtErrorBox : public SerialErrorBox {
 public:
  // Where no window can be seen nobody could see or dismiss a box: failures then go to the
  // standard error stream and the program carries on.
  static void WriteToStandardError(bool enabled) { writeToStandardError_ = enabled; }

 protected:
  void Open(const Bytes& title, const Bytes& message) override;
  void Overflow(const Bytes& title, const Bytes& message) override;

 private:
  static inline bool writeToStandardError_ = false;
};

// False on Qt's platforms that draw nothing a person can see: offscreen and minimal.
bool PlatformShowsWindows();

}  // namespace rlwt
