/*
 * Flags the program's own text changes so they aren't taken as typing.
 */
#include "ui/win32/window_views.h"

namespace rlwt {

void EditControlView::Display(const Bytes& text) {
  displaying_ = true;
  ::SetWindowTextA(edit_, text.c_str());
  displaying_ = false;
}

}  // namespace rlwt
