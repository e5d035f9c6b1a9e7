// The control endpoint on Winsock: its error numbers and descriptions, and read
// notifications delivered as window messages, one for each waiting datagram.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/endpoint.h"
#include "platform/errors.h"
#include "platform/udp_socket.h"
#include "platform/win32/win32_event_loop.h"
#include "tests/support/console_listener.h"
#include "tests/win32/support/message_pump.h"

namespace rlwt {
namespace {

using test::ConsoleListener;
using test::GamePeer;
using test::SendCommand;
using test::SendRaw;

TEST(SocketErrorMessage, DescribesWinsockErrorNumbers) {
  const std::pair<int, const char*> cases[] = {
      {10013, "Error 10013 (Permission denied) Binding Socket"},
      {10040, "Error 10040 (Message too long) Binding Socket"},
      {10048, "Error 10048 (Address already in use) Binding Socket"},
      {10049, "Error 10049 (Can't assign requested address) Binding Socket"},
      {10050, "Error 10050 (Network is down) Binding Socket"},
      {10051, "Error 10051 (Network is unreachable) Binding Socket"},
      {10055, "Error 10055 (No buffer space available) Binding Socket"},
      {10065, "Error 10065 (No Route to Host) Binding Socket"},
      {11001, "Error 11001 (Host not found) Binding Socket"},
      {11002, "Error 11002 (Non-Authoritative Host not found) Binding Socket"},
      {11004, "Error 11004 (Valid name, no data record of requested type) Binding Socket"},
      {12345, "Error 12345 (Unknown Error 12345) Binding Socket"},
  };
  for (const auto& [error, message] : cases) {
    EXPECT_EQ(SocketErrorMessage(error, "Binding Socket"), message);
  }
}

// An endpoint on the Windows message queue, collecting the command texts it receives.
class WinsockEndpoint : public ::testing::Test {
 protected:
  // Dispatches messages until the command text "END" has come, which is sent last.
  std::vector<Bytes> ReceiveUntilEnd() {
    SendCommand("END");
    EXPECT_TRUE(test::PumpMessagesUntil(
        [this] { return !received.empty() && received.back() == std::optional<Bytes>("END"); }));
    std::vector<Bytes> texts;
    for (const auto& text : received) texts.push_back(text.value_or("<dropped>"));
    received.clear();
    return texts;
  }

  Win32EventLoop loop;
  std::vector<std::optional<Bytes>> received;
  ControlEndpoint endpoint{{}, loop, [this] { received.push_back(endpoint.ReceiveCommand()); }};
  ConsoleListener console;
};

TEST_F(WinsockEndpoint, EveryWaitingDatagramGetsOneNotificationInOrder) {
  endpoint.OpenListener();
  for (const char* text : {"PLUS", "TIME", "STATUS"}) SendCommand(text);
  EXPECT_EQ(ReceiveUntilEnd(), (std::vector<Bytes>{"PLUS", "TIME", "STATUS", "END"}));
}

// ON binds the port first and asks for notifications after: a datagram that arrives
// between the two still gets its notification.
TEST_F(WinsockEndpoint, ADatagramWaitingBeforeTheWatchStartsIsNotified) {
  UdpSocket socket;
  socket.Bind(21000);
  SendCommand("EARLY");
  ::Sleep(100);  // let it arrive before the watch starts
  bool notified = false;
  const auto watch = loop.WatchRead(socket.Handle(), [&] { notified = true; });
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return notified; }));
}

// A handler may take some of the waiting datagrams and leave the rest: Winsock posts the
// notification again after each receive that leaves one waiting.
TEST_F(WinsockEndpoint, DatagramsAHandlerLeavesWaitingGetAnotherNotification) {
  UdpSocket socket;
  socket.Bind(21000);
  std::vector<Bytes> taken;
  const auto watch = loop.WatchRead(socket.Handle(), [&] {
    for (int i = 0; i < 2; ++i) {
      char buffer[64];
      const std::optional<ReceivedDatagram> datagram = socket.ReceiveFrom(buffer, sizeof buffer);
      if (datagram && datagram->arrived) taken.emplace_back(buffer, datagram->size);
    }
  });
  for (const char* text : {"one", "two", "three", "four", "five"}) SendRaw(text);
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return taken.size() >= 5; }));
  EXPECT_EQ(taken, (std::vector<Bytes>{"one", "two", "three", "four", "five"}));
}

TEST_F(WinsockEndpoint, ADatagramLongerThanTheBufferIsDropped) {
  endpoint.OpenListener();
  SendRaw(std::string(8193, 'x'));
  SendRaw("\xFF\xFF\xFF\xFF" + std::string(8188, 'y'));
  EXPECT_EQ(ReceiveUntilEnd(), (std::vector<Bytes>{"<dropped>", std::string(8188, 'y'), "END"}));
}

TEST_F(WinsockEndpoint, ClosingDiscardsWhatWaitsAndItsNotifications) {
  endpoint.OpenListener();
  SendCommand("STALE");
  endpoint.CloseListener();
  endpoint.OpenListener();
  EXPECT_EQ(ReceiveUntilEnd(), std::vector<Bytes>{"END"});
}

TEST_F(WinsockEndpoint, APortHeldByAnotherProgramFailsWithError10048) {
  auto holder = std::make_unique<UdpSocket>();
  holder->Bind(21000);
  try {
    endpoint.OpenListener();
    FAIL() << "the listener opened on a port another socket holds";
  } catch (const SocketError& failure) {
    EXPECT_STREQ(failure.what(), "Error 10048 (Address already in use) Binding Socket");
  }
  EXPECT_FALSE(endpoint.IsOpen());
  endpoint.SendConsoleText("still sends");
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{"still sends"});
  EXPECT_NE(endpoint.LocalPort(), 21000);

  holder.reset();
  endpoint.OpenListener();
  EXPECT_TRUE(endpoint.IsOpen());
  endpoint.SendConsoleText("from the listener");
  EXPECT_EQ(endpoint.LocalPort(), 21000);
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{"from the listener"});
}

TEST_F(WinsockEndpoint, TheIPv6PortHeldElsewhereLeavesTheListenerOnIPv4WithANotice) {
  UdpSocket holder(IpFamily::kIPv6);
  holder.Bind(21000);
  std::vector<Bytes> notices;
  ControlEndpoint listener({.notice = [&](const Bytes& line) { notices.push_back(line); }}, loop,
                           [&] { received.push_back(listener.ReceiveCommand()); });
  listener.OpenListener();
  EXPECT_TRUE(listener.IsOpen());
  EXPECT_EQ(notices, std::vector<Bytes>{"not listening on [::1]:21000: Error 10048 (Address "
                                        "already in use) Binding Socket"});
  SendCommand("PLUS");
  EXPECT_TRUE(test::PumpMessagesUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received, std::vector<std::optional<Bytes>>{"PLUS"});
}

// In sender mode the answer goes back to the port the command came from, and leaves from
// the listener of the command's family. Wine without IPv6 loopback leaves the listener on
// IPv4 alone with one notice, and that part is skipped.
TEST_F(WinsockEndpoint, AnswersGoBackToTheSenderOverEitherFamily) {
  std::vector<Bytes> notices;
  ControlEndpoint listener({.notice = [&](const Bytes& line) { notices.push_back(line); }}, loop,
                           [&] { received.push_back(listener.ReceiveCommand()); });
  listener.SetConsoleDestination(27001, true);
  listener.OpenListener();
  struct Case {
    const char* address;
    std::uint16_t port;
    const char* answer;
  };
  const Case cases[] = {
      {"127.0.0.1", 40001, "answer from 127.0.0.1:21000"},
      {"::1", 40002, "answer from [::1]:21000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    if (std::string(c.address) == "::1" && !notices.empty()) {
      GTEST_SKIP() << "NOT TESTED: commands over IPv6, since this Wine cannot listen on ::1: "
                   << notices[0];
    }
    GamePeer game(c.address, c.port);
    game.SendCommand("PLUS");
    EXPECT_TRUE(test::PumpMessagesUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<std::optional<Bytes>>{"PLUS"});
    received.clear();
    listener.SendConsoleText("answer");
    EXPECT_EQ(game.DrainTexts(), std::vector<std::string>{c.answer});
    EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{});
  }
  EXPECT_EQ(notices, std::vector<Bytes>{});
}

}  // namespace
}  // namespace rlwt
