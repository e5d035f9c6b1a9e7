#include "control/endpoint.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/errors.h"

namespace rlwt {

namespace {

constexpr std::size_t kCommandPacketHeaderSize = 4;

}  // namespace

ControlEndpoint::ControlEndpoint(EndpointConfig config, EventLoopPort& loop,
                                 std::function<void()> onRead)
    : config_(std::move(config)),
      loop_(loop),
      onRead_(std::move(onRead)),
      replyBuffer_(std::make_unique<std::array<char, kReplyBufferSize>>()),
      consolePort_(config_.consolePort) {}

ControlEndpoint::~ControlEndpoint() = default;

void ControlEndpoint::ReplaceSocket() {
  readWatch_.reset();
  readWatch6_.reset();
  // Closing frees the ports and discards what waits in them.
  socket_.reset();
  socket6_.reset();
  socket_ = std::make_unique<UdpSocket>();
}

void ControlEndpoint::OpenListener() {
  // A socket whose bind failed stays unbound and goes on sending.
  ReplaceSocket();
  socket_->Bind(config_.listenPort);
  readWatch_ = loop_.WatchRead(socket_->Handle(), [this] { Notified(IpFamily::kIPv4); });
  OpenIPv6Listener();
}

// Without IPv6, or with its port taken, the listener goes on with IPv4 alone.
void ControlEndpoint::OpenIPv6Listener() {
  try {
    socket6_ = std::make_unique<UdpSocket>(IpFamily::kIPv6);
    socket6_->Bind(config_.listenPort);
    readWatch6_ = loop_.WatchRead(socket6_->Handle(), [this] { Notified(IpFamily::kIPv6); });
    lastNotice_.clear();
  } catch (const SocketError& failure) {
    socket6_.reset();
    Bytes notice =
        "not listening on [::1]:" + std::to_string(config_.listenPort) + ": " + failure.what();
    // The program opens and closes the listener once as it starts: that and the first
    // opening asked for make one notice.
    if (notice == lastNotice_) return;
    lastNotice_ = std::move(notice);
    if (config_.notice) config_.notice(lastNotice_);
  }
}

void ControlEndpoint::Notified(IpFamily family) {
  notified_ = family;
  onRead_();
}

void ControlEndpoint::CloseListener() { ReplaceSocket(); }

bool ControlEndpoint::IsOpen() const { return readWatch_ != nullptr; }

std::optional<Bytes> ControlEndpoint::ReceiveCommand() {
  if (!socket_) return std::nullopt;
  // The notified socket first: each notification takes the datagram it was for, which is
  // what keeps Winsock notifying for the next one, and the order of arrival as far as the
  // notifications tell it.
  UdpSocket* from = socket_.get();
  UdpSocket* other = readWatch6_ ? socket6_.get() : nullptr;
  if (other && notified_ == IpFamily::kIPv6) std::swap(from, other);
  char* buffer = replyBuffer_->data();
  std::optional<ReceivedDatagram> received = from->ReceiveFrom(buffer, kReplyBufferSize);
  if (received && !received->arrived && other) {
    from = other;
    received = from->ReceiveFrom(buffer, kReplyBufferSize);
  }
  if (!received) return std::nullopt;
  if (received->arrived) {
    if (!received->fromLoopback) return std::nullopt;
    lastSender_ = Sender{from->Family(), received->senderPort};
  }
  if (received->size <= kCommandPacketHeaderSize) return Bytes();
  // Only the bytes this datagram brought are read: nothing of an earlier datagram or reply
  // left in the buffer can become part of the text.
  const char* text = buffer + kCommandPacketHeaderSize;
  return std::optional<Bytes>(std::in_place, text,
                              ::strnlen(text, received->size - kCommandPacketHeaderSize));
}

bool ControlEndpoint::DatagramWaiting() const {
  if (!IsOpen()) return false;
  const NativeSocket listeners[] = {socket_->Handle(), readWatch6_ ? socket6_->Handle() : 0};
  return DataWaiting(std::span(listeners, readWatch6_ ? 2 : 1));
}

void ControlEndpoint::SetConsoleDestination(std::uint16_t port, bool toSender) {
  consolePort_ = port;
  toSender_ = toSender;
}

void ControlEndpoint::SendConsoleText(std::string_view text) {
  SendComposed([text](ConsoleTextWriter& out) { out << text; });
}

void ControlEndpoint::SendPrintPacket(const ConsoleTextWriter& text) {
  char* buffer = replyBuffer_->data();
  // The text ends at its first zero byte, should it hold one.
  const std::string_view written = text.Written();
  const std::size_t length = kPrintPacketHeaderSize + ::strnlen(written.data(), written.size());
  buffer[length] = '\0';
  if (toSender_ && lastSender_) {
    SendingSocket(lastSender_->family).SendToLoopback(lastSender_->port, buffer, length + 1);
  } else {
    socket_->SendTo(config_.consoleHost, consolePort_, buffer, length + 1);
  }
}

// The listening socket of the family while open, so that the game sees the answer come
// from the port it sent to; an unbound one while closed.
UdpSocket& ControlEndpoint::SendingSocket(IpFamily family) {
  if (family == IpFamily::kIPv4) return *socket_;
  if (!socket6_) socket6_ = std::make_unique<UdpSocket>(IpFamily::kIPv6);
  return *socket6_;
}

std::uint16_t ControlEndpoint::LocalPort() const { return socket_ ? socket_->LocalPort() : 0; }

}  // namespace rlwt
