#include "control/endpoint.h"

#include <cstring>
#include <utility>

namespace rlwt {

namespace {

constexpr std::size_t kCommandPacketHeaderSize = 4;

bool IsLoopback(std::uint32_t address) { return (address >> 24) == 127; }

}  // namespace

ControlEndpoint::ControlEndpoint(EndpointConfig config, EventLoopPort& loop,
                                 std::function<void()> onRead)
    : config_(std::move(config)),
      loop_(loop),
      onRead_(std::move(onRead)),
      replyBuffer_(std::make_unique<std::array<char, kReplyBufferSize>>()) {}

ControlEndpoint::~ControlEndpoint() = default;

void ControlEndpoint::ReplaceSocket() {
  readWatch_.reset();
  socket_.reset();  // closing frees the port and discards what waits in it
  socket_ = std::make_unique<UdpSocket>();
}

void ControlEndpoint::OpenListener() {
  // A socket whose bind failed stays unbound and goes on sending.
  ReplaceSocket();
  socket_->Bind(config_.listenPort);
  readWatch_ = loop_.WatchRead(socket_->Handle(), onRead_);
}

void ControlEndpoint::CloseListener() { ReplaceSocket(); }

bool ControlEndpoint::IsOpen() const { return readWatch_ != nullptr; }

std::optional<Bytes> ControlEndpoint::ReceiveCommand() {
  if (!socket_) return std::nullopt;
  char* buffer = replyBuffer_->data();
  const std::optional<ReceivedDatagram> received = socket_->ReceiveFrom(buffer, kReplyBufferSize);
  if (!received) return std::nullopt;
  if (received->arrived && !IsLoopback(received->sender)) return std::nullopt;
  if (received->size <= kCommandPacketHeaderSize) return Bytes();
  // Only the bytes this datagram brought are read: nothing of an earlier datagram or reply
  // left in the buffer can become part of the text.
  const char* text = buffer + kCommandPacketHeaderSize;
  return std::optional<Bytes>(std::in_place, text,
                              ::strnlen(text, received->size - kCommandPacketHeaderSize));
}

bool ControlEndpoint::DatagramWaiting() const { return IsOpen() && DataWaiting(socket_->Handle()); }

void ControlEndpoint::SendConsoleText(std::string_view text) {
  SendComposed([text](ConsoleTextWriter& out) { out << text; });
}

void ControlEndpoint::SendPrintPacket(const ConsoleTextWriter& text) {
  char* buffer = replyBuffer_->data();
  // The text ends at its first zero byte, should it hold one.
  const std::string_view written = text.Written();
  const std::size_t length = kPrintPacketHeaderSize + ::strnlen(written.data(), written.size());
  buffer[length] = '\0';
  socket_->SendTo(config_.consoleHost, config_.consolePort, buffer, length + 1);
}

std::uint16_t ControlEndpoint::LocalPort() const { return socket_ ? socket_->LocalPort() : 0; }

}  // namespace rlwt
