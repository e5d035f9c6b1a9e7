#pragma once
// The control datagram endpoint: one UDP socket that listens for CommandPackets on the
// listener port while open, and sends every console text as a PrintPacket, open or closed.
// While open, a second socket listens on the same port of the IPv6 loopback address, where
// games that resolve "localhost" to ::1 send.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "control/console_text.h"
#include "platform/ports.h"
#include "platform/udp_socket.h"

namespace rlwt {

struct EndpointConfig {
  std::uint16_t listenPort = 21000;
  Bytes consoleHost = "localhost";
  std::uint16_t consolePort = 27001;
  // Told in one line what keeps the listener from IPv6 without failing it: once, until the
  // cause changes or IPv6 works again, however often the listener opens. Empty: nobody is told.
  std::function<void(const Bytes&)> notice;
};

inline constexpr std::size_t kReplyBufferSize = 8192;
inline constexpr std::size_t kPrintPacketTextLimit = 250;

class ControlEndpoint {
 public:
  // onRead runs once for each read notification of either listening socket.
  ControlEndpoint(EndpointConfig config, EventLoopPort& loop, std::function<void()> onRead);
  ~ControlEndpoint();

  void OpenListener();   // Closed to Open; throws SocketError
  void CloseListener();  // Open to Closed; throws SocketError only when no new socket can be made
  bool IsOpen() const;

  // The command text of one datagram, or nothing when it was dropped; empty when none was
  // waiting. Never throws.
  std::optional<Bytes> ReceiveCommand();
  // True when a datagram waits on the open listener, IPv4 or IPv6, now; never blocks.
  bool DatagramWaiting() const;
  // Where console texts go from now on: consoleHost at port or, when toSender, the loopback
  // address (127.0.0.1 or ::1) at the port the last command from loopback came from, and
  // consoleHost at port until one came. consoleHost at consolePort until this is called.
  void SetConsoleDestination(std::uint16_t port, bool toSender);
  // Sends one PrintPacket to the console; throws SocketError.
  void SendConsoleText(std::string_view text);
  // The same, with the text that write(ConsoleTextWriter&) writes straight into the packet.
  template <class Write>
  void SendComposed(const Write& write);

  const EndpointConfig& Config() const { return config_; }
  // The port that console texts to IPv4 leave from (0 before the first send of a closed
  // socket).
  std::uint16_t LocalPort() const;

 private:
  // Where a command came from: its answers go back there in sender mode.
  struct Sender {
    IpFamily family;
    std::uint16_t port;
  };

  void ReplaceSocket();
  void OpenIPv6Listener();
  // Runs onRead, with the socket that has the datagram to be read first.
  void Notified(IpFamily family);
  // The socket of family that PrintPackets leave from.
  UdpSocket& SendingSocket(IpFamily family);
  // A PrintPacket's header in the reply buffer; the writer takes the text after it.
  ConsoleTextWriter BeginPrintPacket() {
    // Only a failed socket creation leaves the endpoint without a socket; try again here.
    if (!socket_) socket_ = std::make_unique<UdpSocket>();
    char* buffer = replyBuffer_->data();
    std::memcpy(buffer, kPrintPacketHeader, kPrintPacketHeaderSize);
    return ConsoleTextWriter(buffer + kPrintPacketHeaderSize, kPrintPacketTextLimit);
  }
  void SendPrintPacket(const ConsoleTextWriter& text);

  static constexpr char kPrintPacketHeader[] = "\xFF\xFF\xFF\xFFn";
  static constexpr std::size_t kPrintPacketHeaderSize = sizeof kPrintPacketHeader - 1;

  EndpointConfig config_;
  EventLoopPort& loop_;
  std::function<void()> onRead_;
  // Every datagram is received into it and every PrintPacket written into it, from offset 0.
  std::unique_ptr<std::array<char, kReplyBufferSize>> replyBuffer_;
  std::unique_ptr<UdpSocket> socket_;
  std::unique_ptr<ReadWatchPort> readWatch_;
  // Listening on [::1] while readWatch6_ lives; otherwise unbound, made for the first send
  // to an IPv6 sender, or none.
  std::unique_ptr<UdpSocket> socket6_;
  std::unique_ptr<ReadWatchPort> readWatch6_;
  IpFamily notified_ = IpFamily::kIPv4;
  std::uint16_t consolePort_;
  bool toSender_ = false;
  std::optional<Sender> lastSender_;
  Bytes lastNotice_;
};

template <class Write>
void ControlEndpoint::SendComposed(const Write& write) {
  ConsoleTextWriter text = BeginPrintPacket();
  write(text);
  SendPrintPacket(text);
}

}  // namespace rlwt
