// The program's entry: the application object, the control window (the controller inside),
// the settings, the first show, the event loop, and the window's destruction.
#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

#include "platform/file_system.h"
#include "platform/qt/qt_error_box.h"
#include "platform/qt/qt_text.h"
#include "ui/qt/control_window.h"

namespace {

// Without any display Qt would refuse to start; the program then runs with an invisible
// window and goes on serving the game console.
void UseOffscreenWithoutDisplay() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM")) {
    return;
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::cerr << "reelwright: no display found; running with an invisible window, errors go here\n";
}

// A failure that start-up does not catch ends the program.
int ReportStartupFailure(const char* message) {
  std::cerr << "reelwright: Application Error: " << message << '\n';
  // Nobody could see or dismiss a box on an invisible platform.
  if (rlwt::PlatformShowsWindows()) {
    QMessageBox::critical(nullptr, "Application Error", rlwt::DisplayText(message));
  }
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char* argv[]) {
  UseOffscreenWithoutDisplay();
  QApplication application(argc, argv);
  // However the platform was chosen: by the fallback above, QT_QPA_PLATFORM or -platform.
  if (!rlwt::PlatformShowsWindows()) rlwt::QtErrorBox::WriteToStandardError(true);
  std::unique_ptr<rlwt::ControlWindow> window;
  try {
    window =
        std::make_unique<rlwt::ControlWindow>(rlwt::ProgramFilesBeside(rlwt::ExecutableFileName()));
  } catch (const std::exception& failure) {
    return ReportStartupFailure(failure.what());
  }
  window->Logic().LoadSettings();
  window->show();
  QApplication::exec();
  window.reset();
  return EXIT_SUCCESS;
}
