// The floor for start-up and memory: a Qt Widgets program with Reelwright's window, the
// same buttons, labels and edits at the same places and sizes, that once it is first shown
// sends one datagram to the console port, Reelwright's ReadyMessage. No controller, no
// settings file, no socket kept open.
#include <unistd.h>

#include <QApplication>
#include <QShowEvent>

#include "bench/floor_common.h"
#include "control/messages.h"
#include "ui/qt/window_controls.h"

namespace {

class Window : public QWidget {
 public:
  Window() { rlwt::AddControlWidgets(*this); }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (sent_ || event->spontaneous()) return;
    sent_ = true;
    rlwt::CentreOnScreen(*this);
    using namespace rlwt::bench;
    SendToConsole(rlwt::ReadyMessage(kKeyName, kPathName));
  }

 private:
  bool sent_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  Window window;
  window.show();
  return QApplication::exec();
}
