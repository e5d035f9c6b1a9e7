#include "control/endpoint.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <vector>

#include "platform/errors.h"
#include "platform/udp_socket.h"
#include "tests/support/virtual_loop.h"
#include "tests/support/console_listener.h"

namespace rlwt {
namespace {

using test::ConsoleListener;
using test::SendCommand;
using test::SendRaw;
using Commands = std::vector<std::optional<Bytes>>;

const Bytes kCommandHeader(4, '\xFF');
const Bytes kPrintHeader = "\xFF\xFF\xFF\xFFn";

Bytes FailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const SocketError& failure) {
    return failure.what();
  }
  return "no failure";
}

// The port a datagram waiting on socket was sent from.
std::uint16_t SourcePortOfNextDatagram(const UdpSocket& socket) {
  sockaddr_in sender{};
  socklen_t senderSize = sizeof sender;
  char packet[512];
  if (::recvfrom(socket.Handle(), packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&sender),
                 &senderSize) < 0) {
    ADD_FAILURE() << "no datagram waiting";
  }
  return ntohs(sender.sin_port);
}

// Lowers the open-file limit so that no new socket can be made, while it lives.
class NoFileDescriptorsLeft {
 public:
  NoFileDescriptorsLeft() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit none = saved_;
    none.rlim_cur = 0;
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) ADD_FAILURE() << "cannot lower RLIMIT_NOFILE";
  }
  ~NoFileDescriptorsLeft() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

// The endpoint as the window leaves it after creation: closed, able to send. Each read
// notification receives one command, as the window's read handler does.
class EndpointTest : public ::testing::Test {
 protected:
  EndpointTest() {
    endpoint.OpenListener();
    endpoint.CloseListener();
  }

  // Delivers the read notifications now due and returns what each one received.
  Commands Pump() {
    const int notifications = loop.PumpSockets();
    Commands commands;
    commands.swap(received);
    EXPECT_EQ(static_cast<std::size_t>(notifications), commands.size());
    return commands;
  }

  VirtualLoop loop;
  ConsoleListener console;
  Commands received;
  ControlEndpoint endpoint{EndpointConfig{}, loop,
                           [this] { received.push_back(endpoint.ReceiveCommand()); }};
};

TEST_F(EndpointTest, EachDatagramYieldsTheTextAfterItsHeaderUpToTheFirstZero) {
  struct Case {
    const char* what;
    Bytes datagram;
    std::optional<Bytes> text;
  };
  // In this order: each datagram is read into the room the one before it filled.
  const Case cases[] = {
      {"game's header", kCommandHeader + "PLUS", "PLUS"},
      {"any header", "abcdPLUS", "PLUS"},
      {"bytes after a zero", kCommandHeader + Bytes("TIME\0abc", 8), "TIME"},
      {"fills the room", kCommandHeader + Bytes(8188, 'A'), Bytes(8188, 'A')},
      {"shorter after a long one", kCommandHeader + "STOP", "STOP"},
      {"zero bytes", "", ""},
      {"one byte", "\xFF", ""},
      {"header only", kCommandHeader, ""},
      {"one byte over the room", kCommandHeader + Bytes(8189, 'A'), std::nullopt},
      {"after a dropped one", kCommandHeader + "START", "START"},
  };
  endpoint.OpenListener();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendRaw(c.datagram);
    EXPECT_EQ(Pump(), Commands{c.text});
  }
  EXPECT_EQ(console.DrainPackets(), std::vector<std::string>{});
}

TEST_F(EndpointTest, DatagramsFromNonLoopbackSendersAreDropped) {
  ASSERT_EQ(std::system("ip addr replace 10.200.0.1/24 dev lo"), 0)
      << "the test needs a second address on lo in its network namespace";
  endpoint.OpenListener();
  for (const Bytes& datagram : {kCommandHeader + "PLUS", Bytes()}) {
    SendRaw(datagram, 21000, "10.200.0.1");
    EXPECT_EQ(Pump(), Commands{std::nullopt});
  }
}

TEST_F(EndpointTest, NoDatagramWaitingYieldsAnEmptyText) {
  endpoint.OpenListener();
  EXPECT_EQ(endpoint.ReceiveCommand(), Bytes());
}

TEST_F(EndpointTest, EachWaitingDatagramGetsOneNotificationInOrderOfArrival) {
  endpoint.OpenListener();
  for (const char* command : {"ONE", "TWO", "THREE"}) SendCommand(command);
  EXPECT_EQ(Pump(), (Commands{"ONE", "TWO", "THREE"}));
}

TEST_F(EndpointTest, ConsoleTextsGoOutAsPrintPacketsOfAtMost256Bytes) {
  struct Case {
    const char* what;
    Bytes text;
    Bytes packet;
  };
  const Case cases[] = {
      {"empty", "", kPrintHeader + '\0'},
      {"line", "Counter : 0001\n\r", kPrintHeader + "Counter : 0001\n\r" + '\0'},
      {"250 bytes", Bytes(250, 'x'), kPrintHeader + Bytes(250, 'x') + '\0'},
      {"300 bytes", Bytes(300, 'y'), kPrintHeader + Bytes(250, 'y') + '\0'},
      {"inner zero", Bytes("ab\0cd", 5), kPrintHeader + "ab" + '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    endpoint.SendConsoleText(c.text);
    EXPECT_EQ(console.DrainPackets(), std::vector<std::string>{c.packet});
  }
}

TEST_F(EndpointTest, ConsoleTextsLeaveFromTheListenerPortOnlyWhileOpen) {
  UdpSocket consoleStandIn;
  consoleStandIn.Bind(0);
  ControlEndpoint sender({21000, "localhost", consoleStandIn.LocalPort()}, loop, [] {});
  const auto sourcePortOfText = [&] {
    sender.SendConsoleText("where from");
    return SourcePortOfNextDatagram(consoleStandIn);
  };
  sender.OpenListener();
  sender.CloseListener();
  EXPECT_NE(sourcePortOfText(), 21000);
  sender.OpenListener();
  EXPECT_EQ(sourcePortOfText(), 21000);
  sender.CloseListener();
  EXPECT_NE(sourcePortOfText(), 21000);
}

TEST_F(EndpointTest, PortHeldElsewhereKeepsTheListenerClosedButSending) {
  {
    UdpSocket holder;
    holder.Bind(21000);
    EXPECT_EQ(FailureOf([&] { endpoint.OpenListener(); }),
              "Error 98 (Address already in use) Binding Socket");
    EXPECT_FALSE(endpoint.IsOpen());
    endpoint.SendConsoleText("still here");
    EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{"still here"});
  }
  endpoint.OpenListener();
  EXPECT_TRUE(endpoint.IsOpen());
  SendCommand("PLUS");
  EXPECT_EQ(Pump(), Commands{"PLUS"});
}

TEST_F(EndpointTest, ClosingFreesThePortAtOnceAndDiscardsWaitingDatagrams) {
  endpoint.OpenListener();
  SendCommand("PLUS");
  endpoint.CloseListener();
  EXPECT_FALSE(endpoint.IsOpen());
  EXPECT_EQ(FailureOf([] { UdpSocket().Bind(21000); }), "no failure");
  endpoint.OpenListener();
  EXPECT_EQ(Pump(), Commands{});
}

TEST_F(EndpointTest, WithoutANewSocketTheListenerClosesAndTheNextSendMakesOne) {
  endpoint.OpenListener();
  {
    NoFileDescriptorsLeft exhausted;
    EXPECT_EQ(FailureOf([&] { endpoint.CloseListener(); }),
              "Error 24 (Too many open files) creating new socket");
  }
  EXPECT_FALSE(endpoint.IsOpen());
  EXPECT_EQ(FailureOf([] { UdpSocket().Bind(21000); }), "no failure");
  endpoint.SendConsoleText("back");
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{"back"});
}

TEST_F(EndpointTest, AnUnresolvableConsoleHostFailsTheSend) {
  ControlEndpoint sender({21000, "no.such.host.invalid", 27001}, loop, [] {});
  const Bytes failure = FailureOf([&] { sender.SendConsoleText("lost"); });
  // The resolver's numbers and texts differ between systems; the shape does not.
  const std::regex shape(R"(Error -?[0-9]+ \([^)]+\) finding address for host)");
  EXPECT_TRUE(std::regex_match(failure, shape)) << failure;
}

TEST_F(EndpointTest, AConsoleHostWithoutARouteFailsTheSend) {
  // The test's network namespace routes to loopback only.
  ControlEndpoint sender({21000, "192.0.2.1", 27001}, loop, [] {});
  EXPECT_EQ(FailureOf([&] { sender.SendConsoleText("lost"); }),
            "Error 101 (Network is unreachable) sending");
}

TEST(SocketErrorMessage, DescribesTheNumberOrCallsItUnknown) {
  EXPECT_EQ(SocketErrorMessage(98, "Binding Socket"),
            "Error 98 (Address already in use) Binding Socket");
  EXPECT_EQ(SocketErrorMessage(4242, "sending"), "Error 4242 (Unknown Error 4242) sending");
}

}  // namespace
}  // namespace rlwt
