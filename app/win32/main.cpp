// The program's entry on Windows: the control window (the controller is made inside), the
// settings, the first show, the message loop, and the window's destruction.
#include <windows.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "platform/file_system.h"
#include "platform/win32/win32_event_loop.h"
#include "ui/win32/control_window.h"

namespace {

// How the program was asked to show its window: normally, or minimised.
int StartShowCommand() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoA(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

}  // namespace

int main() {
  // The window scales itself by the screen's density; the system must not stretch it again.
  ::SetProcessDPIAware();
  std::unique_ptr<rlwt::ControlWindow> window;
  try {
    window =
        std::make_unique<rlwt::ControlWindow>(rlwt::ProgramFilesBeside(rlwt::ExecutableFileName()));
  } catch (const std::exception& failure) {
    // A failure that start-up does not catch ends the program.
    ::MessageBoxA(nullptr, failure.what(), "Application Error", MB_OK | MB_ICONSTOP);
    return EXIT_FAILURE;
  }
  window->Logic().LoadSettings();
  window->ShowAtStart(StartShowCommand());
  const HWND dialog = window->Handle();
  rlwt::RunMessageLoop(dialog);
  window.reset();
  return EXIT_SUCCESS;
}
