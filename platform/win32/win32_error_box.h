#pragma once
#include <windows.h>

#include "platform/serial_error_box.h"

namespace rlwt {

// The application's error box: stop icon, one OK button, modal over the program's window.
// Its own message loop keeps timers and sockets served while it is open. A failure beyond
// the boxes that may wait is dropped, with nowhere to write it; the next box to open says
// how many were.
class Win32ErrorBox : public SerialErrorBox {
 public:
  // The window the box disables while it is open; null until the window exists.
  void SetOwner(HWND owner) { owner_ = owner; }

 protected:
  void Open(const Bytes& title, const Bytes& message) override;
  void Overflow(const Bytes& title, const Bytes& message) override;

 private:
  HWND owner_ = nullptr;
  unsigned long dropped_ = 0;
};

}  // namespace rlwt
