#include "platform/win32/win32_error_box.h"

#include <string>

namespace rlwt {

void Win32ErrorBox::Open(const Bytes& title, const Bytes& message) {
  Bytes text = message;
  if (dropped_ == 1) text += "\n\n(1 later error was not shown: too many came at once.)";
  if (dropped_ > 1) {
    text += "\n\n(" + std::to_string(dropped_) +
            " later errors were not shown: too many came at once.)";
  }
  dropped_ = 0;
  // A control that holds the mouse would keep the box from getting the user's click.
  ::ReleaseCapture();
  ::MessageBoxA(owner_, text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}

void Win32ErrorBox::Overflow(const Bytes&, const Bytes&) { ++dropped_; }

}  // namespace rlwt
