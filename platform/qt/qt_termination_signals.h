#pragma once
// SIGTERM, SIGINT and SIGHUP close the window as the user would, so the window's own close
// runs (and with it the shutdown message). The handler only writes to a pipe that the event
// loop watches; a second signal that comes while the window is closing ends the program at
// once, by the signal's default action.
#include <QSocketNotifier>
#include <memory>

class QWidget;

namespace rlwt {

class CloseOnTerminationSignals {
 public:
  // One at a time. Throws Failure when the pipe cannot be made.
  explicit CloseOnTerminationSignals(QWidget& window);
  // The signals take their default actions again.
  ~CloseOnTerminationSignals();
  CloseOnTerminationSignals(const CloseOnTerminationSignals&) = delete;
  CloseOnTerminationSignals& operator=(const CloseOnTerminationSignals&) = delete;

 private:
  void CloseWindow();

  QWidget& window_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace rlwt
