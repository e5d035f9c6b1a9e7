// The Win32 backend's timers and clipboard.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_event_loop.h"
#include "tests/win32/support/message_pump.h"

namespace rlwt {
namespace {

using namespace std::chrono_literals;

TEST(Win32EventLoop, ATimerTicksThroughTheMessageQueueUntilStopped) {
  Win32EventLoop loop;
  int ticks = 0;
  std::unique_ptr<TimerPort> timer = loop.CreateTimer(10ms, [&] { ++ticks; });
  timer->Start();
  ASSERT_TRUE(test::PumpMessagesUntil([&] { return ticks >= 3; }));
  timer->Stop();
  const int stoppedAt = ticks;
  int laterTicks = 0;
  std::unique_ptr<TimerPort> later = loop.CreateTimer(30ms, [&] { ++laterTicks; });
  later->Start();
  ASSERT_TRUE(test::PumpMessagesUntil([&] { return laterTicks >= 3; }));
  // A tick already queued when the timer stopped may still come; no later one does.
  EXPECT_LE(ticks, stoppedAt + 1);
}

TEST(Win32EventLoop, ATickHandlerMayDestroyItsOwnTimer) {
  Win32EventLoop loop;
  std::unique_ptr<TimerPort> timer;
  bool ticked = false;
  timer = loop.CreateTimer(10ms, [&] {
    ticked = true;
    timer.reset();
  });
  timer->Start();
  ASSERT_TRUE(test::PumpMessagesUntil([&] { return ticked; }));
  EXPECT_EQ(timer, nullptr);
}

TEST(Win32Clipboard, HoldsTheBytesAsPlainText) {
  Win32Clipboard clipboard;
  for (const Bytes text : {"packet localhost:21000 ", "caf\xE9 \x80\xFF"}) {
    clipboard.SetText(text);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    const HANDLE data = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(static_cast<const char*>(::GlobalLock(data))), text);
    ::GlobalUnlock(data);
    ::CloseClipboard();
  }
}

}  // namespace
}  // namespace rlwt
