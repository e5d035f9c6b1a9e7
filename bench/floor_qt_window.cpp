// The floor for start-up and memory: a Qt Widgets program that shows one window and, once
// it is shown, sends one datagram to the console port, Reelwright's ReadyMessage.
#include <unistd.h>

#include <QApplication>
#include <QWidget>

#include "bench/floor_common.h"
#include "control/messages.h"

namespace {

class Window : public QWidget {
 protected:
  void showEvent(QShowEvent*) override {
    if (sent_) return;
    sent_ = true;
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
  window.setWindowTitle("Reelwright");
  window.show();
  return QApplication::exec();
}
