#include "tests/win32/support/message_pump.h"

#include <windows.h>

namespace rlwt::test {

bool PumpMessagesUntil(const std::function<bool()>& done) {
  constexpr DWORD kPatienceMs = 10'000;
  const ULONGLONG start = ::GetTickCount64();
  while (!done()) {
    if (::GetTickCount64() - start > kPatienceMs) return false;
    MSG message{};
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
    if (done()) break;
    // Sleeps until a message comes, a little at a time.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

}  // namespace rlwt::test
