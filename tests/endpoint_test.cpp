/*
 * Tests ControlEndpoint, which takes commands as UDP datagrams on loopback port 21000 over an IPv4
 * and an IPv6 socket and sends console text back as print packets. VirtualLoop stands in for the
 * window's message loop. PumpSockets delivers the read notifications now due, and each one runs a
 * handler that calls ReceiveCommand once. ConsoleListener and GamePeer are the sockets on the
 * other side: they send commands and collect what the endpoint sends. Most tests start closed and
 * open the listener themselves, because the results depend on the order of OpenListener and
 * CloseListener calls. Some tests change addresses, IPv6 or file limits, so they need their own
 * network namespace and the rights to change it.
 */
#include "control/endpoint.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <vector>

#include "platform/errors.h"
#include "platform/udp_socket.h"
#include "tests/support/console_listener.h"
#include "tests/support/virtual_loop.h"

namespace rlwt {
namespace {

using test::ConsoleListener;
using test::GamePeer;
using test::SendCommand;
using test::SendRaw;
using Commands = std::vector<std::optional<Bytes>>;

// Four 0xFF bytes. The "any header" case shows that the endpoint skips any four leading bytes, so
// this header only matches what the game sends.
const Bytes kCommandHeader(4, '\xFF');
// The same four bytes followed by 'n' start every print packet. The text and a closing zero come
// after them.
const Bytes kPrintHeader = "\xFF\xFF\xFF\xFFn";

// Returns the message of a SocketError that operation throws, or "no failure" when it returns
// normally. Any other exception passes through to the test.
Bytes FailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const SocketError& failure) {
    return failure.what();
  }
  return "no failure";
}

// The endpoint's defaults with the console at host:port.
EndpointConfig ConsoleAt(const Bytes& host, std::uint16_t port) {
  EndpointConfig config;
  config.consoleHost = host;
  config.consolePort = port;
  return config;
}

// The port a datagram waiting on socket was sent from.
std::uint16_t SourcePortOfNextDatagram(const UdpSocket& socket) {
  // Zeroed, so that when recvfrom fails the function records the failure and returns port 0.
  sockaddr_in sender{};
  socklen_t senderSize = sizeof sender;
  // The texts sent here are short. A longer datagram would be cut, but its source port would still
  // be read.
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
    // Only the soft limit drops to zero, so the destructor can raise it again. While it is zero,
    // opening any new descriptor fails with error 24, as the test below expects.
    rlimit none = saved_;
    none.rlim_cur = 0;
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) ADD_FAILURE() << "cannot lower RLIMIT_NOFILE";
  }
  // Restores both saved limits, so later tests can make sockets again.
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
    // The check below proves that each notification called ReceiveCommand exactly once. The swap
    // also empties received for the next pump.
    const int notifications = loop.PumpSockets();
    Commands commands;
    commands.swap(received);
    EXPECT_EQ(static_cast<std::size_t>(notifications), commands.size());
    return commands;
  }

  VirtualLoop loop;
  ConsoleListener console;
  Commands received;
  // Declared after received, so the vector the handler fills is built before the endpoint and
  // destroyed after it.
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
  // Worked through the room: the header takes 4 bytes, so "fills the room" sends 4 + 8188 = 8192
  // bytes and gets all 8188 back. With 8189 the datagram is 8193 bytes, and its notification
  // yields nullopt. The datagram after it still arrives whole. A datagram no longer than the
  // header gives an empty text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendRaw(c.datagram);
    EXPECT_EQ(Pump(), Commands{c.text});
  }
  // Receiving commands must not make the endpoint send anything to the console.
  EXPECT_EQ(console.DrainPackets(), std::vector<std::string>{});
}

TEST_F(EndpointTest, DatagramsFromNonLoopbackSendersAreDropped) {
  // Puts a non-loopback address on lo, so a peer on this host can send from outside loopback.
  ASSERT_EQ(std::system("ip addr replace 10.200.0.1/24 dev lo"), 0)
      << "the test needs a second address on lo in its network namespace";
  endpoint.OpenListener();
  // The empty datagram gives an empty text when it comes from loopback. From here, it still gets
  // its notification but yields nullopt.
  for (const Bytes& datagram : {kCommandHeader + "PLUS", Bytes()}) {
    SendRaw(datagram, 21000, "10.200.0.1");
    EXPECT_EQ(Pump(), Commands{std::nullopt});
  }
}

TEST_F(EndpointTest, NoDatagramWaitingYieldsAnEmptyText) {
  endpoint.OpenListener();
  // With nothing queued the result is an empty text, not nullopt, so the value alone does not tell
  // it apart from an empty datagram.
  EXPECT_EQ(endpoint.ReceiveCommand(), Bytes());
}

TEST_F(EndpointTest, EachWaitingDatagramGetsOneNotificationInOrderOfArrival) {
  endpoint.OpenListener();
  // All three are queued before one pump, which delivers one notification per datagram in sending
  // order.
  for (const char* command : {"ONE", "TWO", "THREE"}) SendCommand(command);
  EXPECT_EQ(Pump(), (Commands{"ONE", "TWO", "THREE"}));
}

// Each notification takes a datagram of the socket it is for, even while the other socket
// has some waiting: Winsock notifies a socket again only after a receive from it.
TEST_F(EndpointTest, CommandsOverIPv4AndIPv6EachGetOneNotification) {
  endpoint.OpenListener();
  GamePeer ipv4("127.0.0.1", 40001);
  GamePeer ipv6("::1", 40002);
  // DatagramWaiting covers both sockets. It reports nothing before the IPv6 send and the waiting
  // datagram after it.
  EXPECT_FALSE(endpoint.DatagramWaiting());
  ipv6.SendCommand("ONE");
  EXPECT_TRUE(endpoint.DatagramWaiting());
  EXPECT_EQ(Pump(), Commands{"ONE"});
  for (const char* command : {"TWO", "THREE"}) ipv4.SendCommand(command);
  ipv6.SendCommand("FOUR");
  // The loop notifies the IPv4 socket, the IPv6 one, then the IPv4 one again.
  EXPECT_EQ(Pump(), (Commands{"TWO", "FOUR", "THREE"}));
  EXPECT_FALSE(endpoint.DatagramWaiting());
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
  // Worked case: 300 bytes are cut to 250, so the packet is 5 header bytes + 250 + the closing
  // zero = 256 bytes. A text is also cut at its first zero, as the "inner zero" case shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    endpoint.SendConsoleText(c.text);
    EXPECT_EQ(console.DrainPackets(), std::vector<std::string>{c.packet});
  }
}

TEST_F(EndpointTest, ConsoleTextsLeaveFromTheListenerPortOnlyWhileOpen) {
  UdpSocket consoleStandIn;
  consoleStandIn.Bind(0);
  ControlEndpoint sender(ConsoleAt("localhost", consoleStandIn.LocalPort()), loop, [] {});
  const auto sourcePortOfText = [&] {
    sender.SendConsoleText("where from");
    return SourcePortOfNextDatagram(consoleStandIn);
  };
  // Open then close, as at creation, so the first text is sent from the closed state.
  sender.OpenListener();
  sender.CloseListener();
  // While closed, texts leave from another port. While open, they leave from the listener's port
  // 21000.
  EXPECT_NE(sourcePortOfText(), 21000);
  sender.OpenListener();
  EXPECT_EQ(sourcePortOfText(), 21000);
  sender.CloseListener();
  EXPECT_NE(sourcePortOfText(), 21000);
}

TEST_F(EndpointTest, PortHeldElsewhereKeepsTheListenerClosedButSending) {
  {
    UdpSocket holder;
    // Holds IPv4 port 21000 for the rest of the block, so the listener's bind fails.
    holder.Bind(21000);
    EXPECT_EQ(FailureOf([&] { endpoint.OpenListener(); }),
              "Error 98 (Address already in use) Binding Socket");
    EXPECT_FALSE(endpoint.IsOpen());
    // The IPv6 port is still free, so the failed open left no IPv6 socket bound either.
    EXPECT_EQ(FailureOf([] { UdpSocket(IpFamily::kIPv6).Bind(21000); }), "no failure");
    endpoint.SendConsoleText("still here");
    EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{"still here"});
  }
  // holder was destroyed at the end of the block, so opening now succeeds.
  endpoint.OpenListener();
  EXPECT_TRUE(endpoint.IsOpen());
  SendCommand("PLUS");
  EXPECT_EQ(Pump(), Commands{"PLUS"});
}

TEST_F(EndpointTest, ClosingFreesThePortsAtOnceAndDiscardsWaitingDatagrams) {
  endpoint.OpenListener();
  SendCommand("PLUS");
  // Queues a datagram on each socket before closing.
  GamePeer("::1", 40001).SendCommand("TIME");
  endpoint.CloseListener();
  EXPECT_FALSE(endpoint.IsOpen());
  // Sockets outside the endpoint can bind both ports right after closing.
  for (const IpFamily family : {IpFamily::kIPv4, IpFamily::kIPv6}) {
    EXPECT_EQ(FailureOf([family] { UdpSocket(family).Bind(21000); }), "no failure");
  }
  endpoint.OpenListener();
  // The datagrams queued before closing are gone, so reopening leaves no notification due.
  EXPECT_EQ(Pump(), Commands{});
}

// What keeps the listener off [::1]:21000 leaves it on IPv4, and says so once.
TEST_F(EndpointTest, WithoutIPv6TheListenerOpensOnIPv4AloneWithOneNotice) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<void>()> prevent;  // lasts as long as what it returns
    Bytes notice;
  };
  const Case cases[] = {
      {"port taken",
       [] {
         auto holder = std::make_shared<UdpSocket>(IpFamily::kIPv6);
         holder->Bind(21000);
         return holder;
       },
       "not listening on [::1]:21000: Error 98 (Address already in use) Binding Socket"},
      {"no IPv6 on loopback",
       [] {
         EXPECT_EQ(std::system("echo 1 >/proc/sys/net/ipv6/conf/lo/disable_ipv6"), 0);
         // A null shared_ptr with a deleter still runs the deleter when the last owner lets go.
         // Here that turns IPv6 on loopback back on.
         return std::shared_ptr<void>(nullptr, [](void*) {
           EXPECT_EQ(std::system("echo 0 >/proc/sys/net/ipv6/conf/lo/disable_ipv6"), 0);
         });
       },
       "not listening on [::1]:21000: Error 99 (Cannot assign requested address) Binding "
       "Socket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Bytes> notices;
    // Each case has its own endpoint with a notice sink. Its handler fills the fixture's received,
    // so Pump works for it as it does for endpoint.
    ControlEndpoint listener({.notice = [&](const Bytes& line) { notices.push_back(line); }}, loop,
                             [&] { received.push_back(listener.ReceiveCommand()); });
    std::shared_ptr<void> prevented = c.prevent();
    // As the window does at its creation, then ON, OFF, ON and OFF.
    listener.OpenListener();
    listener.CloseListener();
    for (int on = 0; on < 2; ++on) {
      // Each ON must succeed on IPv4 alone and still receive commands.
      EXPECT_EQ(FailureOf([&] { listener.OpenListener(); }), "no failure");
      EXPECT_TRUE(listener.IsOpen());
      SendCommand("PLUS");
      EXPECT_EQ(Pump(), Commands{"PLUS"});
      listener.CloseListener();
    }
    // Four opens under the same cause give one notice, because a failure already told is not told
    // again.
    EXPECT_EQ(notices, std::vector<Bytes>{c.notice});
    // Once IPv6 works again, the next failure is told again.
    prevented.reset();
    // This open runs while IPv6 works, so the next failure under the same cause gives a second
    // notice.
    listener.OpenListener();
    listener.CloseListener();
    prevented = c.prevent();
    listener.OpenListener();
    EXPECT_EQ(notices, (std::vector<Bytes>{c.notice, c.notice}));
    listener.CloseListener();
  }
}

TEST_F(EndpointTest, WithoutANewSocketTheListenerClosesAndTheNextSendMakesOne) {
  endpoint.OpenListener();
  {
    // Closing needs a new socket. With no descriptor to spare, CloseListener throws.
    NoFileDescriptorsLeft exhausted;
    EXPECT_EQ(FailureOf([&] { endpoint.CloseListener(); }),
              "Error 24 (Too many open files) creating new socket");
  }
  // The listener is closed all the same, and port 21000 is free.
  EXPECT_FALSE(endpoint.IsOpen());
  EXPECT_EQ(FailureOf([] { UdpSocket().Bind(21000); }), "no failure");
  // Once the limit is restored, the next send makes a socket again.
  endpoint.SendConsoleText("back");
  EXPECT_EQ(console.DrainTexts(), std::vector<std::string>{"back"});
}

TEST_F(EndpointTest, AnUnresolvableConsoleHostFailsTheSend) {
  // The host name cannot resolve, so the failure comes from the name lookup and not from sending.
  ControlEndpoint sender(ConsoleAt("no.such.host.invalid", 27001), loop, [] {});
  const Bytes failure = FailureOf([&] { sender.SendConsoleText("lost"); });
  // The resolver's numbers and texts differ between systems; the shape does not.
  const std::regex shape(R"(Error -?[0-9]+ \([^)]+\) finding address for host)");
  EXPECT_TRUE(std::regex_match(failure, shape)) << failure;
}

TEST_F(EndpointTest, AConsoleHostWithoutARouteFailsTheSend) {
  // The test's network namespace routes to loopback only.
  ControlEndpoint sender(ConsoleAt("192.0.2.1", 27001), loop, [] {});
  EXPECT_EQ(FailureOf([&] { sender.SendConsoleText("lost"); }),
            "Error 101 (Network is unreachable) sending");
}

// Game sockets on the console ports and on the ports commands come from, each telling what
// reached it and from where.
class ConsoleDestinationTest : public ::testing::Test {
 protected:
  // Adds the non-loopback address once for the whole suite, before any fixture creates far on it.
  static void SetUpTestSuite() {
    ASSERT_EQ(std::system("ip addr replace 10.200.0.1/24 dev lo"), 0)
        << "the test needs a second address on lo in its network namespace";
  }

  // The texts now waiting at every game socket: "<where>: <text> from <address>".
  std::vector<std::string> Arrivals() {
    std::vector<std::string> arrivals;
    // Drains every peer in a fixed order, so expected lists compare reliably and nothing carries
    // over to the next check.
    for (GamePeer* peer : {&console, &otherConsole, &first, &second, &far, &ipv6}) {
      for (const std::string& text : peer->DrainTexts()) {
        arrivals.push_back(peer->Name() + ": " + text);
      }
    }
    return arrivals;
  }

  // Sends "PLUS" from sender and returns what the endpoint received of it.
  Commands Command(ControlEndpoint& endpoint, GamePeer& sender) {
    sender.SendCommand("PLUS");
    Commands commands;
    while (endpoint.DatagramWaiting()) commands.push_back(endpoint.ReceiveCommand());
    return commands;
  }

  VirtualLoop loop;
  GamePeer console{"127.0.0.1", 27001};
  GamePeer otherConsole{"127.0.0.1", 27005};
  GamePeer first{"127.0.0.1", 40001};
  GamePeer second{"127.0.0.1", 40002};
  GamePeer far{"10.200.0.1", 40003};
  GamePeer ipv6{"::1", 40004};
};

TEST_F(ConsoleDestinationTest, TextsGoToTheFixedPortOrToTheLastLoopbackSender) {
  struct Destination {
    std::uint16_t port;
    bool toSender;
  };
  struct Case {
    const char* what;
    std::optional<Destination> destination;  // none: never set
    std::vector<GamePeer*> senders;          // each sends a command, in this order
    Commands commands;
    std::vector<std::string> arrivals;
  };
  const Case cases[] = {
      {"default",
       std::nullopt,
       {&first},
       {"PLUS"},
       {"127.0.0.1:27001: answer from 127.0.0.1:21000"}},
      {"fixed port",
       Destination{27005, false},
       {&first},
       {"PLUS"},
       {"127.0.0.1:27005: answer from 127.0.0.1:21000"}},
      {"fixed port, IPv6 command",
       Destination{27001, false},
       {&ipv6},
       {"PLUS"},
       {"127.0.0.1:27001: answer from 127.0.0.1:21000"}},
      {"sender",
       Destination{27001, true},
       {&first},
       {"PLUS"},
       {"127.0.0.1:40001: answer from 127.0.0.1:21000"}},
      {"sender before any command",
       Destination{27001, true},
       {},
       {},
       {"127.0.0.1:27001: answer from 127.0.0.1:21000"}},
      {"sender before any command, other port",
       Destination{27005, true},
       {},
       {},
       {"127.0.0.1:27005: answer from 127.0.0.1:21000"}},
      {"sender, a later command from another port",
       Destination{27001, true},
       {&first, &second},
       {"PLUS", "PLUS"},
       {"127.0.0.1:40002: answer from 127.0.0.1:21000"}},
      {"sender, then one from outside",
       Destination{27001, true},
       {&first, &far},
       {"PLUS", std::nullopt},
       {"127.0.0.1:40001: answer from 127.0.0.1:21000"}},
      {"only one from outside",
       Destination{27001, true},
       {&far},
       {std::nullopt},
       {"127.0.0.1:27001: answer from 127.0.0.1:21000"}},
      {"IPv6 sender",
       Destination{27001, true},
       {&ipv6},
       {"PLUS"},
       {"[::1]:40004: answer from [::1]:21000"}},
      {"IPv6, then IPv4",
       Destination{27001, true},
       {&ipv6, &first},
       {"PLUS", "PLUS"},
       {"127.0.0.1:40001: answer from 127.0.0.1:21000"}},
      {"IPv4, then IPv6",
       Destination{27001, true},
       {&first, &ipv6},
       {"PLUS", "PLUS"},
       {"[::1]:40004: answer from [::1]:21000"}},
  };
  // The cases show the rules. When toSender is set but no loopback command has come yet, the text
  // goes to the given port. A dropped command from far does not replace the last sender. The last
  // sender's address family decides the family of both ends.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh endpoint for each case, so no last sender carries over. The peers are shared, and
    // Arrivals drains them.
    ControlEndpoint endpoint({}, loop, [] {});
    endpoint.OpenListener();
    if (c.destination) endpoint.SetConsoleDestination(c.destination->port, c.destination->toSender);
    Commands commands;
    for (GamePeer* sender : c.senders) {
      for (auto& command : Command(endpoint, *sender)) commands.push_back(command);
    }
    EXPECT_EQ(commands, c.commands);
    endpoint.SendConsoleText("answer");
    EXPECT_EQ(Arrivals(), c.arrivals);
  }
}

TEST_F(ConsoleDestinationTest, SwitchingModesKeepsTheLastSender) {
  const struct {
    std::uint16_t port;
    bool toSender;
    const char* arrival;
  } steps[] = {
      {27001, true, "127.0.0.1:40001: answer from 127.0.0.1:21000"},
      {27005, false, "127.0.0.1:27005: answer from 127.0.0.1:21000"},
      {27001, true, "127.0.0.1:40001: answer from 127.0.0.1:21000"},
      {27001, false, "127.0.0.1:27001: answer from 127.0.0.1:21000"},
  };
  ControlEndpoint endpoint({}, loop, [] {});
  endpoint.OpenListener();
  // One command from first sets the last sender before the modes switch.
  EXPECT_EQ(Command(endpoint, first), Commands{"PLUS"});
  for (const auto& step : steps) {
    // A fixed-port step does not forget first, so the next toSender step answers it again.
    endpoint.SetConsoleDestination(step.port, step.toSender);
    endpoint.SendConsoleText("answer");
    EXPECT_EQ(Arrivals(), std::vector<std::string>{step.arrival});
  }
}

// Closed, the endpoint answers from a socket of the sender's family that is not the
// listener's.
TEST_F(ConsoleDestinationTest, ClosedItAnswersTheSenderFromAnotherPort) {
  const struct {
    GamePeer* sender;
    const char* arrival;
  } cases[] = {
      {&first, R"(127\.0\.0\.1:40001: answer from 127\.0\.0\.1:[0-9]+)"},
      {&ipv6, R"(\[::1\]:40004: answer from \[::1\]:[0-9]+)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender->Name());
    ControlEndpoint endpoint({}, loop, [] {});
    // The mode is set before opening. Closing afterwards must keep the last sender.
    endpoint.SetConsoleDestination(27001, true);
    endpoint.OpenListener();
    EXPECT_EQ(Command(endpoint, *c.sender), Commands{"PLUS"});
    endpoint.CloseListener();
    endpoint.SendConsoleText("answer");
    const std::vector<std::string> arrivals = Arrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_TRUE(std::regex_match(arrivals[0], std::regex(c.arrival))) << arrivals[0];
    // The answer's source port must not be the listener's 21000.
    EXPECT_EQ(arrivals[0].find(":21000"), std::string::npos) << arrivals[0];
  }
}

TEST(SocketErrorMessage, DescribesTheNumberOrCallsItUnknown) {
  // A known number gets the system's description of it. An unknown one reads "Unknown Error N".
  EXPECT_EQ(SocketErrorMessage(98, "Binding Socket"),
            "Error 98 (Address already in use) Binding Socket");
  EXPECT_EQ(SocketErrorMessage(4242, "sending"), "Error 4242 (Unknown Error 4242) sending");
}

}  // namespace
}  // namespace rlwt
