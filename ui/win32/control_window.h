#pragma once
// The control window on Win32. It only draws the form's components and hands the user's
// actions and the window's events to Controller, which holds all the logic.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/wall_clock.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_error_box.h"
#include "platform/win32/win32_event_loop.h"
#include "core/controller.h"
#include "ui/win32/window_views.h"

namespace rlwt {

class ControlWindow {
 public:
  // The window and the form are created here (FormCreate runs); the window stays hidden.
  // executableFileName tells where the settings file lies. Throws Failure when the system
  // refuses the window.
  explicit ControlWindow(std::function<Bytes()> executableFileName, EndpointConfig endpoint = {});
  // Runs FormDestroy, then destroys the window if it is still there.
  ~ControlWindow();
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;

  Controller& Form() { return *form_; }
  HWND Handle() const { return window_; }
  // Shows the window the way the program was started: normally (centred, OnFirstShown first)
  // or minimised (OnFirstShown waits until the user restores it).
  void ShowAtStart(int showCommand);

 private:
  struct EditBinding {
    TextField* component;
    std::unique_ptr<EditControlView> view;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls(double scale);
  void HandleCommand(int id, int notification, HWND control);
  void ShowFirstTime();
  void Activate(bool active);

  Win32EventLoop loop_;
  WallClock clock_;
  Win32Clipboard clipboard_;
  Win32ErrorBox errorBox_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HWND focused_ = nullptr;  // the control to give the focus back when the window is active
  std::map<int, Button*> buttons_;  // by control id
  std::vector<std::unique_ptr<ButtonControlView>> buttonViews_;
  std::map<int, EditBinding> edits_;  // by control id
  // Declared last so that it goes first: FormDestroy runs while its ports and views exist.
  std::unique_ptr<Controller> form_;
};

}  // namespace rlwt
