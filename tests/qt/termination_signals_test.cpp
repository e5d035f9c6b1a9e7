// SIGTERM, SIGINT and SIGHUP close the window through its own close, on a real event loop
// and a real signal; a window whose close fails is closed again by the next signal; a second
// signal while the window is closing ends the program by that signal.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <csignal>
#include <functional>

#include "platform/qt/qt_termination_signals.h"

namespace rlwt {
namespace {

// A window that counts its close requests and answers them as it is told.
class Window : public QWidget {
 public:
  int closeRequests = 0;
  std::function<bool()> acceptClose = [] { return true; };

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closeRequests;
    event->setAccepted(acceptClose());
  }
};

// Runs the event loop until the window has had that many close requests, at most 10 s.
void ServeUntil(const Window& window, int closeRequests) {
  const QDeadlineTimer deadline(10000);
  while (window.closeRequests < closeRequests && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
}

class TerminationSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignal, ClosesTheWindowOnce) {
  Window window;
  window.show();
  CloseOnTerminationSignals closer(window);
  std::raise(GetParam());
  ServeUntil(window, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.closeRequests, 1);
  EXPECT_FALSE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& number) { return std::string(strsignal(number.param)); });

TEST(TerminationSignals, AWindowThatStaysOpenIsClosedAgainByTheNextSignal) {
  Window window;
  int answers = 0;
  window.acceptClose = [&answers] { return ++answers > 1; };
  window.show();
  CloseOnTerminationSignals closer(window);
  std::raise(SIGTERM);
  ServeUntil(window, 1);
  EXPECT_TRUE(window.isVisible());
  std::raise(SIGINT);
  ServeUntil(window, 2);
  EXPECT_EQ(window.closeRequests, 2);
  EXPECT_FALSE(window.isVisible());
}

TEST(TerminationSignals, ASecondSignalWhileClosingEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto secondSignalWhileClosing = [] {
    Window window;
    window.acceptClose = [] {
      std::raise(SIGINT);
      return true;
    };
    window.show();
    CloseOnTerminationSignals closer(window);
    std::raise(SIGTERM);
    ServeUntil(window, 1);
    std::exit(0);  // not reached when the second signal ends the program
  };
  EXPECT_EXIT(secondSignalWhileClosing(), ::testing::KilledBySignal(SIGINT), "");
}

TEST(TerminationSignals, AfterwardsTheSignalsTakeTheirDefaultActionsAgain) {
  {
    Window window;
    CloseOnTerminationSignals closer(window);
  }
  struct sigaction action {};
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    ::sigaction(number, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << strsignal(number);
  }
}

}  // namespace
}  // namespace rlwt
