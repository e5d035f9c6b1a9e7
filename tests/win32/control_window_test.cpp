// The control window on Win32, real and hidden, on the X display that Wine draws on.
#include "ui/win32/control_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/messages.h"
#include "tests/support/console_listener.h"
#include "tests/support/temp_dir.h"
#include "ui/window_layout.h"

namespace rlwt {
namespace {

class ControlWindowTest : public ::testing::Test {
 protected:
  // The window's controls in the order they were created.
  std::vector<HWND> Controls() const {
    std::vector<HWND> controls;
    for (HWND child = ::GetWindow(window.Handle(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      controls.push_back(child);
    }
    return controls;
  }
  HWND Edit(std::size_t index) const {
    return Controls()[7 + index];  // after three buttons and four labels
  }
  HWND Button(std::size_t index) const { return Controls()[index]; }
  static Bytes Text(HWND control) {
    char text[512] = {};
    ::GetWindowTextA(control, text, sizeof text);
    return text;
  }

  test::TempDir dir;
  test::ConsoleListener console;
  ControlWindow window{ProgramFilesBeside(dir.file("reelwright.exe"))};
};

void ExpectPlace(HWND control, const layout::Rect& designed, const char* name) {
  RECT place{};
  ::GetWindowRect(control, &place);
  ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, designed.left) << name;
  EXPECT_EQ(place.top, designed.top) << name;
  EXPECT_EQ(place.right - place.left, designed.width) << name;
  EXPECT_EQ(place.bottom - place.top, designed.height) << name;
}

TEST_F(ControlWindowTest, HasTheDesignedWindowAndControlsAtNinetySixDpi) {
  const HWND handle = window.Handle();
  EXPECT_EQ(Text(handle), "Reelwright");
  RECT client{};
  ::GetClientRect(handle, &client);
  EXPECT_EQ(client.right, 227);
  EXPECT_EQ(client.bottom, 119);
  const LONG_PTR style = ::GetWindowLongPtrA(handle, GWL_STYLE);
  EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) &&
              (style & WS_MINIMIZEBOX));
  EXPECT_FALSE((style & WS_MAXIMIZEBOX) || (style & WS_THICKFRAME));  // fixed single border
  EXPECT_FALSE(::IsWindowVisible(handle));  // until the message loop shows it

  const std::vector<HWND> controls = Controls();
  ASSERT_EQ(controls.size(), 11u);
  const struct {
    const char* text;
    layout::Rect place;
  } buttons[] = {{"ON", {2, 4, 39, 17}}, {"OFF", {42, 4, 39, 17}}, {"CLIP", {82, 4, 39, 17}}};
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    EXPECT_EQ(Text(Button(i)), buttons[i].text);
    ExpectPlace(Button(i), buttons[i].place, buttons[i].text);
  }
  // In tab order: key, demo folder, file name, id1 folder.
  const layout::Rect edits[] = {
      {52, 24, 57, 21}, {52, 48, 173, 21}, {52, 96, 121, 21}, {52, 72, 173, 21}};
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    ExpectPlace(Edit(i), edits[i], ("edit " + std::to_string(i)).c_str());
  }
  LOGFONTA font{};
  ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(controls[0], WM_GETFONT, 0, 0)), sizeof font,
               &font);
  EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(font.lfHeight, -11);
}

TEST_F(ControlWindowTest, TabRunsThroughTheEditsFileNameBeforeId1Path) {
  std::vector<HWND> order;
  HWND control = ::GetNextDlgTabItem(window.Handle(), nullptr, FALSE);
  for (std::size_t i = 0; i < std::size(layout::kEdits); ++i) {
    order.push_back(control);
    control = ::GetNextDlgTabItem(window.Handle(), control, FALSE);
  }
  EXPECT_EQ(order, (std::vector<HWND>{Edit(0), Edit(1), Edit(2), Edit(3)}));
  EXPECT_EQ(control, Edit(0));  // and round again; the buttons take no part
}

TEST_F(ControlWindowTest, EditsHoldTheProgramsBytesAndPassOnTheUsersTyping) {
  Controller& controller = window.Logic();
  controller.fileNameEdit.SetText("d\xE9mo\x80");
  EXPECT_EQ(Text(Edit(2)), "d\xE9mo\x80");
  EXPECT_EQ(controller.Settings().fileName, "d\xE9mo\x80");

  ::SendMessageA(Edit(0), WM_CHAR, 'q', 0);
  EXPECT_EQ(controller.Settings().keyName, "q");
  EXPECT_EQ(test::ReadFile(dir.file("rlwt.ini")),
            "[Settings]\r\nKeyName=q\r\nPathName=\r\nID1Path=\r\n");
}

TEST_F(ControlWindowTest, OnAndOffSwitchTheListenerAndTheButtons) {
  Controller& controller = window.Logic();
  ::SendMessageA(Button(0), BM_CLICK, 0, 0);
  EXPECT_TRUE(controller.Endpoint().IsOpen());
  EXPECT_FALSE(::IsWindowEnabled(Button(0)));
  EXPECT_TRUE(::IsWindowEnabled(Button(1)));
  ::SendMessageA(Button(1), BM_CLICK, 0, 0);
  EXPECT_FALSE(controller.Endpoint().IsOpen());
  EXPECT_TRUE(::IsWindowEnabled(Button(0)));
  EXPECT_FALSE(::IsWindowEnabled(Button(1)));
}

TEST_F(ControlWindowTest, ShowingSendsReadyOnceAndClosingSendsShutdownAndEndsTheLoop) {
  const HWND handle = window.Handle();
  window.ShowAtStart(SW_SHOWNORMAL);
  EXPECT_TRUE(::IsWindowVisible(handle));
  ::ShowWindow(handle, SW_MINIMIZE);
  ::ShowWindow(handle, SW_RESTORE);
  ::SendMessageA(handle, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(handle));
  EXPECT_EQ(console.DrainTexts(),
            (std::vector<std::string>{ReadyMessage("", ""), ShutdownMessage()}));
  MSG quit{};
  EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// Logoff and shutdown close the window as the user would, once every program has agreed.
TEST_F(ControlWindowTest, TheSessionsEndClosesTheWindowLikeTheUser) {
  const HWND handle = window.Handle();
  window.ShowAtStart(SW_SHOWNORMAL);
  EXPECT_NE(::SendMessageA(handle, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
  ::SendMessageA(handle, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);  // another program said no
  EXPECT_TRUE(::IsWindow(handle));
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{ReadyMessage("", "")});

  ::SendMessageA(handle, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_FALSE(::IsWindow(handle));
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{ShutdownMessage()});
  MSG quit{};
  EXPECT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(ControlWindowTest, AProgramStartedMinimisedIsShownFirstWhenRestored) {
  const HWND handle = window.Handle();
  window.ShowAtStart(SW_SHOWMINNOACTIVE);
  EXPECT_TRUE(::IsIconic(handle));
  EXPECT_TRUE(console.DrainTexts().empty());

  ::SendMessageA(handle, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(::IsIconic(handle));
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{ReadyMessage("", "")});
  RECT outer{};
  ::GetWindowRect(handle, &outer);
  EXPECT_EQ(outer.left, (::GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (::GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
}

}  // namespace
}  // namespace rlwt
