// The program's entry: the command line, the display, the application object, the control
// window (the controller inside), the settings, the first show, the event loop, and the
// window's destruction.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/build_config.h"
#include "app/command_line.h"
#include "platform/file_system.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/qt_error_box.h"
#include "platform/qt/qt_termination_signals.h"
#include "platform/qt/qt_text.h"
#include "platform/settings_location.h"
#include "ui/qt/control_window.h"

namespace {

// A failure that start-up does not catch ends the program.
int ReportStartupFailure(const char* message) {
  std::fprintf(stderr, "reelwright: Application Error: %s\n", message);
  // Nobody could see or dismiss a box on an invisible platform.
  if (rlwt::PlatformShowsWindows()) {
    QMessageBox::critical(nullptr, "Application Error", rlwt::DisplayText(message));
  }
  return EXIT_FAILURE;
}

void WriteLine(std::FILE* stream, const rlwt::Bytes& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

// Read as the PNG files they are: letting Qt recognise the format would load every image
// format plugin installed to ask it.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 256}) {
    QImageReader reader(QString(":/icons/reelwright-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

// The listener's notices, such as no listening on IPv6, need no box: they go to standard error.
rlwt::EndpointConfig EndpointWithNotices() {
  rlwt::EndpointConfig endpoint;
  endpoint.notice = [](const rlwt::Bytes& text) { WriteLine(stderr, "reelwright: " + text); };
  return endpoint;
}

}  // namespace

int main(int argc, char* argv[]) {
  const rlwt::CommandLine line = rlwt::ParseCommandLine({argv + 1, argv + argc});
  const auto findSettingsFile = [] {
    return rlwt::SettingsFileName(rlwt::ExecutableFileName(), RLWT_SETTINGS_IN_USER_CONFIG);
  };
  if (const auto answer = rlwt::AnswerBeforeRunning(line, RLWT_VERSION, findSettingsFile)) {
    WriteLine(answer->status == 0 ? stdout : stderr, answer->text);
    return answer->status;
  }
  const rlwt::Bytes settingsFile = findSettingsFile();

  const rlwt::DisplayPlan display = rlwt::PlanDisplay();
  if (display.withoutDisplay) {
    std::fputs("reelwright: no display found; running with an invisible window, errors go here\n",
               stderr);
  }
  // The platforms to try reach the application object as its only argument.
  char platformOption[] = "-platform";
  std::string platforms = display.platforms;
  char* qtArguments[] = {argv[0], platformOption, platforms.data(), nullptr};
  int qtArgumentCount = 3;
  rlwt::HeldQtMessages heldMessages;
  QApplication application(qtArgumentCount, qtArguments);
  if (!rlwt::OnPlannedDisplay(display, QGuiApplication::platformName())) {
    WriteLine(stderr, "reelwright: cannot open a window on " + display.displays +
                          "; to run without a window: QT_QPA_PLATFORM=offscreen reelwright --on");
    return EXIT_FAILURE;
  }
  heldMessages.Release();
  if (rlwt::PlatformShowsWindows()) {
    QApplication::setWindowIcon(ProgramIcon());
  } else {
    // Nobody could see or dismiss a box on a platform that shows nothing, however it was
    // chosen: failures go to standard error. Nor could anyone see the icon, so its four
    // images are not even read.
    rlwt::QtErrorBox::WriteToStandardError(true);
  }

  std::unique_ptr<rlwt::ControlWindow> window;
  std::unique_ptr<rlwt::CloseOnTerminationSignals> closeOnSignals;
  try {
    window = std::make_unique<rlwt::ControlWindow>(
        rlwt::ProgramFiles{rlwt::ApplicationTitleOf(rlwt::ExecutableFileName()), settingsFile},
        EndpointWithNotices());
    closeOnSignals = std::make_unique<rlwt::CloseOnTerminationSignals>(*window);
  } catch (const std::exception& failure) {
    return ReportStartupFailure(failure.what());
  }
  window->Logic().LoadSettings();
  if (line.listenAtStart) window->Logic().ListenWhenFirstShown();
  window->show();
  QApplication::exec();
  window.reset();
  return EXIT_SUCCESS;
}
