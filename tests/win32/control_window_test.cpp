// The control window on Win32, real and hidden, on the X display that Wine draws on.
#include "ui/win32/control_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/messages.h"
#include "tests/support/console_listener.h"
#include "tests/support/temp_dir.h"
#include "tests/win32/support/message_pump.h"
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

// A popup menu runs its own message loop until it closes, so a look at it is queued as a
// thread timer before it opens, and runs inside that loop.
struct MenuLook {
  std::function<void(HWND, HMENU)> inMenu;
  bool looked = false;
  bool opened = false;
};
MenuLook* pendingLook = nullptr;

HWND OpenMenuWindow() {
  for (HWND found = ::FindWindowExA(nullptr, nullptr, "#32768", nullptr); found;
       found = ::FindWindowExA(nullptr, found, "#32768", nullptr)) {
    if (::IsWindowVisible(found)) return found;
  }
  return nullptr;
}

void CALLBACK LookAtMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  MenuLook& look = *pendingLook;
  look.looked = true;
  const HWND menuWindow = OpenMenuWindow();
  if (!menuWindow) return;
  look.opened = true;
  look.inMenu(menuWindow, reinterpret_cast<HMENU>(::SendMessageA(menuWindow, MN_GETHMENU, 0, 0)));
}

// Sends what opens a menu, if any; while it is open inMenu runs with it. The caller chooses
// an item or closes it. False when no menu opened.
bool WhileMenuOpen(const std::function<void()>& send,
                   const std::function<void(HWND, HMENU)>& inMenu) {
  MenuLook look{inMenu};
  pendingLook = &look;
  ::SetTimer(nullptr, 0, 10, &LookAtMenu);
  send();
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return look.looked; })) << "the timer never ran";
  pendingLook = nullptr;
  return look.opened;
}

struct SeenItem {
  std::string text;
  bool checked;
  bool operator==(const SeenItem&) const = default;
};

std::vector<SeenItem> ItemsOf(HMENU menu) {
  std::vector<SeenItem> items;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    items.push_back(
        {text, (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0});
  }
  return items;
}

// What a right click at a point of the client area sends: the button's release goes to the
// window the mouse is over, whose default handling asks for its context menu.
void RightClick(HWND window, POINT inClient) {
  POINT onScreen = inClient;
  ::ClientToScreen(window, &onScreen);
  const HWND under = ::WindowFromPoint(onScreen);
  POINT inUnder = onScreen;
  ::ScreenToClient(under, &inUnder);
  ::SendMessageA(under, WM_RBUTTONUP, 0, MAKELPARAM(inUnder.x, inUnder.y));
}

LPARAM ScreenPoint(HWND window, POINT inClient) {
  ::ClientToScreen(window, &inClient);
  return MAKELPARAM(inClient.x, inClient.y);
}

class ContextMenu : public ControlWindowTest {
 protected:
  void SetUp() override { window.ShowAtStart(SW_SHOWNORMAL); }
};

// The background's menu is the window's, and a label is part of the background; an edit
// keeps its own edit menu, the buttons, enabled or not, have none, and the frame has the
// system menu.
TEST_F(ContextMenu, OnlyTheBackgroundOpensTheMenuOfTheThreeItems) {
  const HWND handle = window.Handle();
  const std::vector<SeenItem> ours = {{"Reply to the client's port", false},
                                      {"Listen when started", false},
                                      {"Keep the demo counter", false}};
  enum Opens { kNothing, kOurs, kAnother };
  enum Asked { kByRightClick, kForThePoint, kFromTheKeyboard };
  const struct {
    const char* where;
    POINT at;  // in the client area
    Asked asked;
    Opens opens;
  } cases[] = {
      {"background", {150, 12}, kByRightClick, kOurs},
      {"Key label", {8, 32}, kByRightClick, kOurs},
      {"CLIP button", {100, 12}, kByRightClick, kNothing},
      {"OFF button, disabled", {60, 12}, kByRightClick, kNothing},
      {"key edit", {80, 34}, kByRightClick, kAnother},
      {"caption", {20, -8}, kForThePoint, kAnother},
      {"keyboard", {}, kFromTheKeyboard, kOurs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const auto ask = [&] {
      if (c.asked == kByRightClick) return RightClick(handle, c.at);
      const LPARAM at = c.asked == kForThePoint ? ScreenPoint(handle, c.at) : -1;
      ::SendMessageA(handle, WM_CONTEXTMENU, WPARAM(handle), at);
    };
    std::vector<SeenItem> seen;
    const bool opened = WhileMenuOpen(ask, [&](HWND, HMENU menu) {
      seen = ItemsOf(menu);
      ::EndMenu();
    });
    EXPECT_EQ(opened, c.opens != kNothing);
    if (c.opens == kOurs) {
      EXPECT_EQ(seen, ours);
    } else if (c.opens == kAnother) {
      EXPECT_FALSE(seen.empty());
      for (const SeenItem& our : ours) {
        EXPECT_FALSE(std::ranges::any_of(seen, [&](const SeenItem& item) {
          return item.text == our.text;
        })) << our.text;
      }
    }
  }
  EXPECT_FALSE(test::Exists(dir.file("rlwt.ini")));
}

TEST_F(ContextMenu, FromTheKeyboardItOpensAtTheClientAreasCorner) {
  const HWND handle = window.Handle();
  RECT place{};
  const bool opened =
      WhileMenuOpen([&] { ::SendMessageA(handle, WM_CONTEXTMENU, WPARAM(handle), -1); },
                    [&](HWND menuWindow, HMENU) {
                      ::GetWindowRect(menuWindow, &place);
                      ::EndMenu();
                    });
  ASSERT_TRUE(opened);
  POINT corner{};
  ::ClientToScreen(handle, &corner);
  EXPECT_EQ(place.left, corner.x);
  EXPECT_EQ(place.top, corner.y);
}

struct MenuItemCase {
  std::size_t position;
  CheckItem Controller::*component;
  const char* fileWhenOn;   // starting from no file
  const char* fileWhenOff;  // then
};
void PrintTo(const MenuItemCase& c, std::ostream* out) { *out << "item " << c.position; }

class MenuItems : public ContextMenu, public ::testing::WithParamInterface<MenuItemCase> {
 protected:
  // The user's choice with the keyboard: down to the item, then Enter.
  static void Choose(HWND window, std::size_t position) {
    const bool opened = WhileMenuOpen(
        [&] {
          ::SendMessageA(window, WM_CONTEXTMENU, WPARAM(window), ScreenPoint(window, {150, 12}));
        },
        [&](HWND menuWindow, HMENU) {
          for (std::size_t i = 0; i <= position; ++i) {
            ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
          }
          ::PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
        });
    ASSERT_TRUE(opened);
  }
  // Each item's check as the menu shows it.
  static std::vector<bool> Checks(HWND window) {
    std::vector<bool> checks;
    WhileMenuOpen(
        [&] {
          ::SendMessageA(window, WM_CONTEXTMENU, WPARAM(window), ScreenPoint(window, {150, 12}));
        },
        [&](HWND, HMENU menu) {
          for (const SeenItem& item : ItemsOf(menu)) checks.push_back(item.checked);
          ::EndMenu();
        });
    return checks;
  }
  // Only the case's item is checked, in the menu and in the logic.
  void ExpectChecked(ControlWindow& shown, bool checked) {
    std::vector<bool> expected(std::size(layout::kMenuItems), false);
    expected[GetParam().position] = checked;
    EXPECT_EQ(Checks(shown.Handle()), expected);
    EXPECT_EQ((shown.Logic().*GetParam().component).Checked(), checked);
  }
  // A second run of the program, reading the same settings file.
  std::unique_ptr<ControlWindow> Restarted() {
    auto restarted =
        std::make_unique<ControlWindow>(ProgramFilesBeside(dir.file("reelwright.exe")));
    restarted->Logic().LoadSettings();
    restarted->ShowAtStart(SW_SHOWNORMAL);
    return restarted;
  }
  // Chooses the item in the window's menu and waits for its WM_COMMAND.
  void Flip(ControlWindow& shown, bool to) {
    Choose(shown.Handle(), GetParam().position);
    CheckItem& component = shown.Logic().*GetParam().component;
    ASSERT_TRUE(test::PumpMessagesUntil([&] { return component.Checked() == to; }));
  }
};

TEST_P(MenuItems, ChoosingAnItemFlipsItWritesItsKeyAndARestartShowsIt) {
  const MenuItemCase& c = GetParam();
  for (const bool on : {true, false, true}) {
    Flip(window, on);
    ExpectChecked(window, on);
    EXPECT_EQ(test::ReadFile(dir.file("rlwt.ini")), on ? c.fileWhenOn : c.fileWhenOff);
  }
  {
    const std::unique_ptr<ControlWindow> restarted = Restarted();
    ExpectChecked(*restarted, true);
    Flip(*restarted, false);
  }
  ExpectChecked(*Restarted(), false);
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundMenu, MenuItems,
    ::testing::Values(
        MenuItemCase{0, &Controller::replyToSenderItem, "[Settings]\r\nConsolePort=sender\r\n",
                     "[Settings]\r\nConsolePort=27001\r\n"},
        MenuItemCase{1, &Controller::listenAtStartItem, "[Settings]\r\nListenAtStart=1\r\n",
                     "[Settings]\r\nListenAtStart=0\r\n"},
        // Turned on, the counter and the file name are kept from then on.
        MenuItemCase{2, &Controller::keepCounterItem,
                     "[Settings]\r\nKeepCounter=1\r\nDemoCounter=0\r\nFileName=\r\n",
                     "[Settings]\r\nKeepCounter=0\r\nDemoCounter=0\r\nFileName=\r\n"}),
    [](const ::testing::TestParamInfo<MenuItemCase>& test) {
      return std::string(layout::kMenuItems[test.param.position].name);
    });

}  // namespace
}  // namespace rlwt
