#pragma once
// The control window on Win32. It only draws the controller's controls and hands the user's
// actions and the window's events to the controller, which holds all the logic.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/controller.h"
#include "platform/wall_clock.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_error_box.h"
#include "platform/win32/win32_event_loop.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_views.h"

namespace rlwt {

class ControlWindow {
 public:
  // The window and the controller are made here; the window stays hidden. Throws Failure
  // when the system refuses the window.
  explicit ControlWindow(ProgramFiles files, EndpointConfig endpoint = {});
  // The controller goes first, then the window if it is still there.
  ~ControlWindow();
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;

  Controller& Logic() { return *controller_; }
  HWND Handle() const { return window_; }
  // Shows the window the way the program was started: normally (centred, the controller told
  // first) or minimised (the controller hears of the first show when the user restores it).
  void ShowAtStart(int showCommand);

 private:
  struct EditBinding {
    TextField* component;
    std::unique_ptr<EditControlView> view;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void BindControls(const ControlHandles& controls);
  void HandleCommand(int id, int notification, HWND control);
  // True when the menu was opened: for the background itself, not a control or the frame.
  bool OpenContextMenu(HWND target, LPARAM screenPoint);
  void ShowFirstTime();
  void Activate(bool active);

  Win32EventLoop loop_;
  WallClock clock_;
  Win32Clipboard clipboard_;
  Win32ErrorBox errorBox_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HMENU contextMenu_ = nullptr;
  HWND focused_ = nullptr;          // the control to give the focus back when the window is active
  std::map<int, Button*> buttons_;  // by control id
  std::vector<std::unique_ptr<ButtonControlView>> buttonViews_;
  std::map<int, EditBinding> edits_;     // by control id
  std::map<int, CheckItem*> menuItems_;  // by item id
  std::vector<std::unique_ptr<MenuItemView>> menuItemViews_;
  // Declared last so that it goes first: the controller goes while its ports and views exist.
  std::unique_ptr<Controller> controller_;
};

}  // namespace rlwt
