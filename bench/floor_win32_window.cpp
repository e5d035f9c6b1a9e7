// The Windows edition's floor for start-up and memory: a Win32 program with Reelwright's
// window, the same buttons, labels and edits at the same places and sizes, that sends one
// datagram to the console port, Reelwright's ReadyMessage, as it first shows the window.
// No controller and no settings file.
#include <winsock2.h>

#include "bench/floor_common.h"
#include "control/messages.h"
#include "ui/win32/window_controls.h"

namespace {

constexpr char kWindowClass[] = "ReelwrightFloor";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

// Winsock's start is slow under Wine: made first, as the program makes its socket first.
SOCKET OpenSocket() {
  WSADATA data;
  ::WSAStartup(MAKEWORD(2, 2), &data);
  return ::socket(AF_INET, SOCK_DGRAM, 0);
}

void SendReadyMessage(SOCKET socket) {
  using namespace rlwt::bench;
  const std::string packet = PrintPacket(rlwt::ReadyMessage(kKeyName, kPathName));
  const sockaddr_in console = LoopbackAddress(kConsolePort);
  ::sendto(socket, packet.data(), static_cast<int>(packet.size()), 0,
           reinterpret_cast<const sockaddr*>(&console), sizeof console);
}

}  // namespace

int main() {
  ::SetProcessDPIAware();
  const SOCKET socket = OpenSocket();
  const rlwt::WindowMetrics metrics = rlwt::ScreenWindowMetrics();
  rlwt::RegisterControlWindowClass(kWindowClass, &WindowProc);
  const SIZE size = rlwt::ControlWindowSize(metrics.scale);
  const HWND window = ::CreateWindowExA(
      0, kWindowClass, rlwt::layout::kCaption, rlwt::kControlWindowStyle, CW_USEDEFAULT,
      CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
  rlwt::CreateControls(window, metrics, 100);

  // As the program does: centred, the ready message, then shown.
  RECT outer{};
  ::GetWindowRect(window, &outer);
  const RECT place = rlwt::CentredOnScreen(outer);
  ::SetWindowPos(window, nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendReadyMessage(socket);
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::UpdateWindow(window);

  MSG message{};
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (::IsDialogMessageA(window, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  return 0;
}
