// The program's entry on Windows: the command line, the control window (the controller
// inside), the settings, the first show, the message loop, and the window's destruction.
#include <windows.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "app/build_config.h"
#include "app/command_line.h"
#include "app/win32/resources.h"
#include "platform/file_system.h"
#include "platform/settings_location.h"
#include "platform/win32/win32_event_loop.h"
#include "ui/win32/control_window.h"

namespace {

constexpr char kProgramName[] = "Reelwright";

// How the program was asked to show its window: normally, or minimised.
int StartShowCommand() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  ::GetStartupInfoA(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

// A GUI program has no console: its texts go into a message box.
void ShowText(const rlwt::Bytes& text) {
  ::MessageBoxA(nullptr, text.c_str(), kProgramName, MB_OK | MB_ICONINFORMATION);
}

// On the standard error stream when someone gave it one (a script, a redirection), in a box
// otherwise.
void ReportRefusal(const rlwt::Bytes& line) {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  if (error && error != INVALID_HANDLE_VALUE &&
      ::WriteFile(error, (line + "\r\n").c_str(), static_cast<DWORD>(line.size() + 2), &written,
                  nullptr)) {
    return;
  }
  ::MessageBoxA(nullptr, line.c_str(), kProgramName, MB_OK | MB_ICONSTOP);
}

// The title bar and the task bar show the program's own icon.
void SetWindowIcons(HWND window) {
  const HINSTANCE instance = ::GetModuleHandleA(nullptr);
  const struct {
    WPARAM kind;
    int width, height;
  } icons[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
  for (const auto& icon : icons) {
    const HANDLE image =
        ::LoadImageA(instance, MAKEINTRESOURCEA(RLWT_PROGRAM_ICON), IMAGE_ICON,
                     ::GetSystemMetrics(icon.width), ::GetSystemMetrics(icon.height), LR_SHARED);
    if (image) ::SendMessageA(window, WM_SETICON, icon.kind, reinterpret_cast<LPARAM>(image));
  }
}

// The listener's notices, such as no listening on IPv6, need no box: a debugger shows them.
rlwt::EndpointConfig EndpointWithNotices() {
  rlwt::EndpointConfig endpoint;
  endpoint.notice = [](const rlwt::Bytes& text) {
    ::OutputDebugStringA(("reelwright: " + text + "\n").c_str());
  };
  return endpoint;
}

}  // namespace

int main(int argc, char* argv[]) {
  const rlwt::CommandLine line = rlwt::ParseCommandLine({argv + 1, argv + argc});
  const auto findSettingsFile = [] {
    return rlwt::SettingsFileName(rlwt::ExecutableFileName(), RLWT_SETTINGS_IN_USER_CONFIG);
  };
  if (const auto answer = rlwt::AnswerBeforeRunning(line, RLWT_VERSION, findSettingsFile)) {
    if (answer->status == 0) {
      ShowText(answer->text);
    } else {
      ReportRefusal(answer->text);
    }
    return answer->status;
  }
  const rlwt::Bytes settingsFile = findSettingsFile();

  std::unique_ptr<rlwt::ControlWindow> window;
  try {
    window = std::make_unique<rlwt::ControlWindow>(
        rlwt::ProgramFiles{rlwt::ApplicationTitleOf(rlwt::ExecutableFileName()), settingsFile},
        EndpointWithNotices());
  } catch (const std::exception& failure) {
    // A failure that start-up does not catch ends the program.
    ::MessageBoxA(nullptr, failure.what(), "Application Error", MB_OK | MB_ICONSTOP);
    return EXIT_FAILURE;
  }
  const HWND dialog = window->Handle();
  SetWindowIcons(dialog);
  window->Logic().LoadSettings();
  if (line.listenAtStart) window->Logic().ListenWhenFirstShown();
  window->ShowAtStart(StartShowCommand());
  rlwt::RunMessageLoop(dialog);
  window.reset();
  return EXIT_SUCCESS;
}
