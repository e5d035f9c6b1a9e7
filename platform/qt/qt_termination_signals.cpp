#include "platform/qt/qt_termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/errors.h"

namespace rlwt {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Shared with the handler, which may use nothing else.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t closing = 0;

void OnTerminationSignal(int number) {
  if (closing) {
    // Pending until this handler returns, then the default action ends the process.
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  closing = 1;
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

void SetHandlers(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int number : kSignals) sigaddset(&action.sa_mask, number);
  for (const int number : kSignals) ::sigaction(number, &action, nullptr);
}

}  // namespace

CloseOnTerminationSignals::CloseOnTerminationSignals(QWidget& window) : window_(window) {
  if (signalPipe[0] >= 0) throw Failure("the termination signals are already taken");
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw Failure(std::string("Cannot watch for termination signals: ") + std::strerror(errno));
  }
  closing = 0;
  notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { CloseWindow(); });
  SetHandlers(&OnTerminationSignal);
}

CloseOnTerminationSignals::~CloseOnTerminationSignals() {
  SetHandlers(SIG_DFL);
  notifier_.reset();
  ::close(signalPipe[0]);
  ::close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

void CloseOnTerminationSignals::CloseWindow() {
  char bytes[16];
  while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
  // A window that stays open (its close failed) is closed again by the next signal.
  if (!window_.close()) closing = 0;
}

}  // namespace rlwt
