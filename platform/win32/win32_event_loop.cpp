#include "platform/win32/win32_event_loop.h"

#include <winsock2.h>

#include "platform/errors.h"
#include "platform/udp_socket.h"

namespace rlwt {

namespace {

constexpr char kWindowClass[] = "ReelwrightEventLoop";
// Each read watch posts a message of its own, so a notification still queued for a socket
// that has since been closed reaches nobody, even when a new socket gets the same handle.
constexpr UINT kFirstWatchMessage = WM_APP;
constexpr UINT kLastWatchMessage = 0xBFFF;

void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ::GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExA(&windowClass);  // fails harmlessly when a second loop registers again
}

}  // namespace

class Win32EventLoop::Timer : public TimerPort {
 public:
  Timer(Win32EventLoop& loop, UINT_PTR id, std::chrono::milliseconds interval)
      : loop_(loop), id_(id), interval_(interval) {}
  ~Timer() override {
    Stop();
    loop_.timers_.erase(id_);
  }
  // SetTimer on a running timer starts its period anew; PeriodicTimer never starts one that runs.
  void Start() override {
    if (::SetTimer(loop_.window_, id_, static_cast<UINT>(interval_.count()), nullptr) == 0) {
      throw TimerUnavailable("Not enough timers available");
    }
  }
  void Stop() override { ::KillTimer(loop_.window_, id_); }

 private:
  Win32EventLoop& loop_;
  UINT_PTR id_;
  std::chrono::milliseconds interval_;
};

class Win32EventLoop::ReadWatch : public ReadWatchPort {
 public:
  ReadWatch(Win32EventLoop& loop, NativeSocket socket, UINT message)
      : loop_(loop), socket_(socket), message_(message) {}
  ~ReadWatch() override {
    ::WSAAsyncSelect(static_cast<SOCKET>(socket_), loop_.window_, 0, 0);
    loop_.readWatches_.erase(message_);
  }

 private:
  Win32EventLoop& loop_;
  NativeSocket socket_;
  UINT message_;
};

Win32EventLoop::Win32EventLoop() : nextWatchMessage_(kFirstWatchMessage) {
  RegisterWindowClass(&WindowProc);
  window_ = ::CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              ::GetModuleHandleA(nullptr), nullptr);
  if (!window_) throw Failure("Error creating window");
  ::SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32EventLoop::~Win32EventLoop() { ::DestroyWindow(window_); }

std::unique_ptr<TimerPort> Win32EventLoop::CreateTimer(std::chrono::milliseconds interval,
                                                       std::function<void()> onTick) {
  const UINT_PTR id = nextTimerId_++;
  timers_.emplace(id, std::move(onTick));
  return std::make_unique<Timer>(*this, id, interval);
}

std::unique_ptr<ReadWatchPort> Win32EventLoop::WatchRead(NativeSocket socket,
                                                         std::function<void()> onReadable) {
  const UINT message = nextWatchMessage_;
  nextWatchMessage_ = message == kLastWatchMessage ? kFirstWatchMessage : message + 1;
  readWatches_.emplace(message, std::move(onReadable));
  auto watch = std::make_unique<ReadWatch>(*this, socket, message);
  // Winsock posts FD_READ again after each receive while a datagram still waits, so
  // every waiting datagram gets its own message.
  if (::WSAAsyncSelect(static_cast<SOCKET>(socket), window_, message, FD_READ) != 0) {
    throw SocketError(SocketErrorMessage(::WSAGetLastError(), "requesting read notifications"));
  }
  return watch;
}

void Win32EventLoop::RunTimer(UINT_PTR id) {
  const auto timer = timers_.find(id);
  if (timer == timers_.end()) return;
  std::function<void()> onTick = timer->second;  // the handler may destroy the timer
  onTick();
}

void Win32EventLoop::RunReadWatch(UINT message) {
  const auto watch = readWatches_.find(message);
  if (watch == readWatches_.end()) return;
  std::function<void()> onReadable = watch->second;  // the handler may close the socket
  onReadable();
}

LRESULT CALLBACK Win32EventLoop::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  auto* loop = reinterpret_cast<Win32EventLoop*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (loop && message == WM_TIMER) {
    loop->RunTimer(wParam);
    return 0;
  }
  if (loop && message >= kFirstWatchMessage && message <= kLastWatchMessage) {
    loop->RunReadWatch(message);
    return 0;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

int RunMessageLoop(HWND dialogWindow) {
  MSG message{};
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (dialogWindow && ::IsDialogMessageA(dialogWindow, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace rlwt
