#include "platform/win32/win32_error_box.h"

namespace rlwt {

void Win32ErrorBox::Show(const Bytes& title, const Bytes& message) {
  // A control that holds the mouse would keep the box from getting the user's click.
  ::ReleaseCapture();
  ::MessageBoxA(owner_, message.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace rlwt
