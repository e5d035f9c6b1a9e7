// The Qt backend of the ports: real QTimers, socket notifiers, clipboard and error box.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/controls.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_error_box.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_text.h"
#include "tests/qt/support/message_boxes.h"
#include "tests/support/console_listener.h"

namespace rlwt {
namespace {

using namespace std::chrono_literals;

// An upper bound for waits that should end at once: a wait that fails gives up after 10 seconds
// rather than holding up the suite.
constexpr int kPatienceMs = 10'000;

// Two periods pass while the loop is not served. If the second SetEnabled restarted the QTimer,
// the next pass would find nothing due and ticks would stay 0. The test expects exactly one tick.
TEST(QtTimer, EnablingAnEnabledTimerKeepsItsPeriod) {
  QtEventLoop loop;
  int ticks = 0;
  PeriodicTimer timer(loop, 100ms, [&] { ++ticks; });
  timer.SetEnabled(true);
  // Without serving the loop: the period surely ends (a coarse QTimer is due within 5% of it),
  // and its tick waits to be delivered.
  std::this_thread::sleep_for(200ms);
  timer.SetEnabled(true);
  // An overdue tick comes in the next pass of the loop; a restarted period would still run.
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 1);
}

TEST(QtTimer, TicksRepeatWhileEnabledAndStopWhenDisabled) {
  QtEventLoop loop;
  int ticks = 0;
  PeriodicTimer timer(loop, 20ms, [&] { ++ticks; });
  timer.SetEnabled(true);
  // Three ticks show that the timer repeats rather than firing once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, kPatienceMs));
  timer.SetEnabled(false);
  const int ticksWhenDisabled = ticks;
  // 100 ms is five of the 20 ms periods, so any tick that still came after disabling would raise
  // the count.
  QTest::qWait(100);
  EXPECT_EQ(ticks, ticksWhenDisabled);
}

// A bound loopback UDP socket that does not block.
class Receiver {
 public:
  // SOCK_NONBLOCK makes recv fail at once on an empty queue instead of blocking. ReceiveOne turns
  // that failure into "<nothing>", so a handler call with no datagram waiting shows up in the
  // results.
  Receiver() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(kPort);
    // A failed socket call and a failed bind both throw the same error, which fails the test that
    // made the Receiver.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address)) {
      throw std::runtime_error("cannot bind the test socket");
    }
  }
  ~Receiver() { ::close(fd_); }
  int fd() const { return fd_; }
  std::string ReceiveOne() {
    char buffer[64];
    const ssize_t length = ::recv(fd_, buffer, sizeof buffer, 0);
    return length < 0 ? "<nothing>" : std::string(buffer, static_cast<std::size_t>(length));
  }
  // Every datagram the tests send with SendRaw goes to this port on loopback.
  static constexpr std::uint16_t kPort = 21000;

 private:
  int fd_;
};

TEST(QtReadWatch, EachWaitingDatagramGetsOneCall) {
  QtEventLoop loop;
  Receiver receiver;
  std::vector<std::string> received;
  // The handler reads exactly one datagram per call, so three datagrams should give three calls
  // and three entries.
  auto watch = loop.WatchRead(receiver.fd(), [&] { received.push_back(receiver.ReceiveOne()); });
  for (const char* text : {"one", "two", "three"}) test::SendRaw(text, Receiver::kPort);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 3; }, kPatienceMs));
  QTest::qWait(50);  // a call too many would read nothing
  EXPECT_EQ(received, (std::vector<std::string>{"one", "two", "three"}));

  // Dropping the watch ends the calls: "four" stays unread in the socket, and received keeps its
  // three entries.
  watch.reset();
  test::SendRaw("four", Receiver::kPort);
  QTest::qWait(50);
  EXPECT_EQ(received.size(), 3u);
}

// A handler may take some of the waiting datagrams and leave the rest: they get calls of
// their own, although nothing new arrives.
TEST(QtReadWatch, DatagramsAHandlerLeavesWaitingGetAnotherCall) {
  QtEventLoop loop;
  Receiver receiver;
  std::vector<std::string> received;
  int calls = 0;
  // Each call reads two datagrams. With five waiting: call 1 takes "one" and "two", call 2 takes
  // "three" and "four", and call 3 takes "five" and then finds the queue empty. That gives six
  // entries and three calls. A fourth call would add more "<nothing>" entries.
  auto watch = loop.WatchRead(receiver.fd(), [&] {
    ++calls;
    for (int i = 0; i < 2; ++i) received.push_back(receiver.ReceiveOne());
  });
  for (const char* text : {"one", "two", "three", "four", "five"}) {
    test::SendRaw(text, Receiver::kPort);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 6; }, kPatienceMs));
  QTest::qWait(50);  // a call too many would read nothing
  EXPECT_EQ(received,
            (std::vector<std::string>{"one", "two", "three", "four", "five", "<nothing>"}));
  EXPECT_EQ(calls, 3);
}

TEST(QtText, ValidUtf8IsDrawnAsUtf8AndAnyOtherByteAsLatin1) {
  const struct {
    Bytes bytes;
    QString drawn;
  } cases[] = {
      {"packet localhost:21000 ", "packet localhost:21000 "},
      {"caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
      {"caf\xE9", QString::fromLatin1("caf\xE9")},
      {"\xC3", QString::fromLatin1("\xC3")},  // a sequence cut short
      {Bytes(3, '\xFF'), QString::fromLatin1("\xFF\xFF\xFF")},
  };
  // Streaming the input bytes names the failing case in the report.
  for (const auto& c : cases) EXPECT_EQ(DisplayText(c.bytes), c.drawn) << c.bytes;
}

// The clipboard must offer only the plain text, with no HTML form of it.
TEST(QtClipboard, HoldsThePlainText) {
  QtClipboard clipboard;
  clipboard.SetText("packet localhost:21000 ");
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), "packet localhost:21000 ");
  EXPECT_TRUE(data->hasText());
  EXPECT_FALSE(data->hasHtml());
}

// The closer records each box it sees and then clicks OK, so Show returns once the box has been
// recorded.
TEST(QtErrorBox, IsAModalStopBoxWithOneOkButton) {
  test::MessageBoxCloser boxes;
  QtErrorBox().Show("reelwright", "Error 98 (Address already in use) Binding Socket.");
  ASSERT_EQ(boxes.Seen().size(), 1u);
  const test::SeenBox& box = boxes.Seen().front();
  EXPECT_EQ(box.title, "reelwright");
  EXPECT_EQ(box.text, "Error 98 (Address already in use) Binding Socket.");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QMessageBox::Ok);
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
}

// The predicate is polled by the closer's timer inside the box's modal loop. Enabling the timer
// and sending the datagram from there proves that both are served during Show. The datagram is
// re-sent until one arrives.
TEST(QtErrorBox, TimersAndSocketsAreServedWhileItIsOpen) {
  QtEventLoop loop;
  Receiver receiver;
  int ticks = 0;
  std::vector<std::string> received;
  PeriodicTimer timer(loop, 10ms, [&] { ++ticks; });
  auto watch = loop.WatchRead(receiver.fd(), [&] { received.push_back(receiver.ReceiveOne()); });
  test::MessageBoxCloser boxes;
  boxes.DismissWhen([&] {
    if (ticks == 0) timer.SetEnabled(true);
    if (received.empty()) test::SendRaw("while open", Receiver::kPort);
    return ticks >= 2 && !received.empty();
  });
  QtErrorBox().Show("reelwright", "Failure.");
  EXPECT_GE(ticks, 2);
  EXPECT_EQ(received.front(), "while open");
}

// While the first box is open, twenty more failures are reported. The test expects them shown one
// after another, never two on screen at once, with the first sixteen in boxes and the last four
// written to standard error.
TEST(QtErrorBox, FailuresWhileItIsOpenWaitTheirTurnAndThoseBeyondSixteenGoToStandardError) {
  QtErrorBox errorBox;
  test::MessageBoxCloser boxes;
  std::size_t mostOnScreen = 0;
  boxes.DismissWhen([&] {
    std::size_t onScreen = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) ++onScreen;
    }
    mostOnScreen = std::max(mostOnScreen, onScreen);
    // Only while the first box is up does Seen hold one entry, so the twenty failures are queued
    // exactly once.
    if (boxes.Seen().size() == 1) {
      for (int i = 1; i <= 20; ++i)
        errorBox.Show("reelwright", "Failure " + std::to_string(i) + ".");
    }
    return true;
  });
  ::testing::internal::CaptureStderr();
  errorBox.Show("reelwright", "First failure.");
  // Show returns only after every queued box has been dismissed, so by then the four overflow
  // lines have been written.
  std::istringstream written(::testing::internal::GetCapturedStderr());
  std::vector<std::string> writtenFailures;  // among the offscreen platform's own warnings
  for (std::string line; std::getline(written, line);) {
    // rfind with position 0 tests for the prefix only, which keeps the platform's own warnings
    // out.
    if (line.rfind("reelwright: ", 0) == 0) writtenFailures.push_back(line);
  }
  std::vector<std::string> expected{"First failure."};
  for (int i = 1; i <= 16; ++i) expected.push_back("Failure " + std::to_string(i) + ".");
  EXPECT_EQ(boxes.Texts(), expected);
  EXPECT_EQ(writtenFailures,
            (std::vector<std::string>{"reelwright: Failure 17.", "reelwright: Failure 18.",
                                      "reelwright: Failure 19.", "reelwright: Failure 20."}));
  EXPECT_EQ(mostOnScreen, 1u);
}

// The predicate samples the mouse grabber while the box is open. A null result means the grab was
// released before the box appeared.
TEST(QtErrorBox, ReleasesTheMouseFirst) {
  QWidget grabber;
  grabber.show();
  grabber.grabMouse();
  ASSERT_EQ(QWidget::mouseGrabber(), &grabber);
  test::MessageBoxCloser boxes;
  QWidget* grabberWhileOpen = &grabber;
  boxes.DismissWhen([&] {
    grabberWhileOpen = QWidget::mouseGrabber();
    return true;
  });
  QtErrorBox().Show("reelwright", "Failure.");
  EXPECT_EQ(grabberWhileOpen, nullptr);
}

}  // namespace
}  // namespace rlwt
