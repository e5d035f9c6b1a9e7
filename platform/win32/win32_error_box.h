#pragma once
#include <windows.h>

#include "platform/ports.h"

namespace rlwt {

// The application's error box: stop icon, one OK button, modal over the program's window.
// Its own message loop keeps timers and sockets served while it is open.
class Win32ErrorBox : public ErrorBoxPort {
 public:
  // The window the box disables while it is open; null until the window exists.
  void SetOwner(HWND owner) { owner_ = owner; }
  void Show(const Bytes& title, const Bytes& message) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace rlwt
