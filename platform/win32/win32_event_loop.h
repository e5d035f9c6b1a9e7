#pragma once
// The event loop ports on the thread's Windows message queue: SetTimer for timers and
// WSAAsyncSelect for sockets, both delivered to a message-only window of the loop's own,
// so they are served by whatever message loop runs, a message box's included.
#include <windows.h>

#include <cstdint>
#include <map>

#include "platform/ports.h"

namespace rlwt {

class Win32EventLoop : public EventLoopPort {
 public:
  Win32EventLoop();  // throws Failure when the system refuses the window
  ~Win32EventLoop() override;
  Win32EventLoop(const Win32EventLoop&) = delete;
  Win32EventLoop& operator=(const Win32EventLoop&) = delete;

  std::unique_ptr<TimerPort> CreateTimer(std::chrono::milliseconds interval,
                                         std::function<void()> onTick) override;
  std::unique_ptr<ReadWatchPort> WatchRead(NativeSocket socket,
                                           std::function<void()> onReadable) override;

 private:
  class Timer;
  class ReadWatch;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void RunTimer(UINT_PTR id);
  void RunReadWatch(UINT message);

  HWND window_ = nullptr;
  UINT_PTR nextTimerId_ = 1;
  UINT nextWatchMessage_;
  std::map<UINT_PTR, std::function<void()>> timers_;
  std::map<UINT, std::function<void()>> readWatches_;  // by the message each one posts
};

// Runs the thread's message loop until WM_QUIT; returns the quit message's code.
// dialogWindow, when given, gets the keyboard navigation of a dialog (Tab between edits).
int RunMessageLoop(HWND dialogWindow);

}  // namespace rlwt
