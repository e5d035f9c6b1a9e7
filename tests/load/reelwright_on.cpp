// The real program minus the player's hands: the control window built as the program's
// entry builds it, ON pressed once the window is shown, and the error box as the entry sets
// it up: on an invisible platform (the suites' offscreen) it writes "<title>: <message>"
// instead of waiting for a click; on a display it opens, and a failure that finds too many
// boxes waiting is written the same way. Everything goes to standard output, where the
// test reads it.
// It says "ready" when it serves. Lines on standard input are the player's hands, each
// answered with "done <line>": "ON" and "OFF" press those buttons, "DISMISS" clicks OK in
// the open error box, "BOXES" first says "boxes <number of error boxes on the screen>".
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <string>

#include "platform/file_system.h"
#include "platform/qt/qt_error_box.h"
#include "ui/qt/control_window.h"

namespace {

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The player's clicks, read line by line from standard input.
class Hands {
 public:
  explicit Hands(rlwt::Controller& controller)
      : controller_(controller), notifier_(STDIN_FILENO, QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { Read(); });
  }

 private:
  void Read() {
    char chunk[256];
    const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (count <= 0) {
      notifier_.setEnabled(false);  // nobody drives us any more
      return;
    }
    pending_.append(chunk, static_cast<std::size_t>(count));
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (line == "ON") controller_.listenOnButton.Click();
      if (line == "OFF") controller_.listenOffButton.Click();
      if (line == "DISMISS") Dismiss();
      if (line == "BOXES") PrintLine("boxes " + std::to_string(VisibleBoxes()));
      PrintLine("done " + line);
    }
  }

  static void Dismiss() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->button(QMessageBox::Ok)->click();
    }
  }

  static int VisibleBoxes() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) ++count;
    }
    return count;
  }

  rlwt::Controller& controller_;
  QSocketNotifier notifier_;
  std::string pending_;
};

}  // namespace

int main(int argc, char* argv[]) {
  ::dup2(STDOUT_FILENO, STDERR_FILENO);
  QApplication application(argc, argv);
  if (!rlwt::PlatformShowsWindows()) rlwt::QtErrorBox::WriteToStandardError(true);
  rlwt::ControlWindow window(rlwt::ProgramFilesBeside(rlwt::ExecutableFileName()));
  window.Logic().LoadSettings();
  window.show();
  window.Logic().listenOnButton.Click();
  Hands hands(window.Logic());
  PrintLine("ready");
  return QApplication::exec();
}
