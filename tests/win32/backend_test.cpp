// The Win32 backend's timers, clipboard and error box.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_error_box.h"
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

// The thread's message boxes on the screen.
std::vector<HWND> OpenMessageBoxes() {
  std::vector<HWND> boxes;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        char className[16] = {};
        ::GetClassNameA(window, className, sizeof className);
        if (std::string(className) == "#32770" && ::IsWindowVisible(window)) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

// What a message box says: the text of its static controls (the icon's is empty).
std::string BoxText(HWND box) {
  std::string text;
  ::EnumChildWindows(
      box,
      [](HWND child, LPARAM found) -> BOOL {
        char className[16] = {};
        ::GetClassNameA(child, className, sizeof className);
        char childText[512] = {};
        ::GetWindowTextA(child, childText, sizeof childText);
        if (std::string(className) == "Static") *reinterpret_cast<std::string*>(found) += childText;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

TEST(Win32ErrorBox, FailuresWhileItIsOpenWaitTheirTurnAndThoseBeyondSixteenAreCounted) {
  Win32EventLoop loop;
  Win32ErrorBox errorBox;
  std::vector<std::string> seen;
  std::size_t mostOnScreen = 0;
  // The player's hands: a timer that the open box's own message loop serves reads each new
  // box and clicks its OK; while the first is open, twenty more failures come.
  std::unique_ptr<TimerPort> hands = loop.CreateTimer(10ms, [&] {
    const std::vector<HWND> boxes = OpenMessageBoxes();
    mostOnScreen = std::max(mostOnScreen, boxes.size());
    if (boxes.empty() || ::GetPropA(boxes.front(), "read")) return;
    ::SetPropA(boxes.front(), "read", boxes.front());
    seen.push_back(BoxText(boxes.front()));
    if (seen.size() == 1) {
      for (int i = 1; i <= 20; ++i)
        errorBox.Show("reelwright", "Failure " + std::to_string(i) + ".");
    }
    ::PostMessageA(boxes.front(), WM_COMMAND, IDOK, 0);
  });
  hands->Start();
  errorBox.Show("reelwright", "First failure.");
  std::vector<std::string> expected{
      "First failure.", "Failure 1.\n\n(4 later errors were not shown: too many came at once.)"};
  for (int i = 2; i <= 16; ++i) expected.push_back("Failure " + std::to_string(i) + ".");
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(mostOnScreen, 1u);
}

}  // namespace
}  // namespace rlwt
