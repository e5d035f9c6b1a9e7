// The floor for instructions per datagram: the least a Qt Widgets application does to take
// one datagram through its event loop, a QSocketNotifier on the socket, and send one reply,
// Reelwright's answer to STATUS. No window: only the event loop is measured.
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "bench/floor_common.h"
#include "control/messages.h"

int main(int argc, char* argv[]) {
  using namespace rlwt::bench;
  QApplication application(argc, argv);
  const int fd = BindListener();
  if (fd < 0) {
    std::perror("floor-qt-notifier: binding the listener");
    return 1;
  }
  const sockaddr_in console = LoopbackAddress(kConsolePort);
  const std::string reply = PrintPacket(rlwt::IdleStatusMessage(kKeyName, kPathName, ""));
  char buffer[kReceiveRoom];
  QSocketNotifier notifier(fd, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
    if (::recv(fd, buffer, sizeof buffer, 0) < 0) return;
    ::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&console),
             sizeof console);
  });
  std::puts("ready");
  std::fflush(stdout);
  return QApplication::exec();
}
