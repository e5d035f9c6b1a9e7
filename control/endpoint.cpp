#include "control/endpoint.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rlwt {

namespace {

constexpr char kPrintPacketHeader[] = "\xFF\xFF\xFF\xFFn";
constexpr std::size_t kPrintPacketHeaderSize = sizeof kPrintPacketHeader - 1;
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
  char* buffer = replyBuffer_->data();
  // Every receive starts from a zeroed buffer; only the bytes written since the last
  // clearing can be other than zero.
  std::memset(buffer, 0, replyBufferDirty_);
  replyBufferDirty_ = 0;
  if (!socket_) return std::nullopt;
  const std::optional<ReceivedDatagram> received = socket_->ReceiveFrom(buffer, kReplyBufferSize);
  // A dropped datagram may have filled the whole room.
  replyBufferDirty_ = received ? received->size : kReplyBufferSize;
  if (!received) return std::nullopt;
  if (received->arrived && !IsLoopback(received->sender)) return std::nullopt;
  if (received->size <= kCommandPacketHeaderSize) return Bytes();
  const char* text = buffer + kCommandPacketHeaderSize;
  return Bytes(text, ::strnlen(text, received->size - kCommandPacketHeaderSize));
}

void ControlEndpoint::SendConsoleText(const Bytes& text) {
  // Only a failed socket creation leaves the endpoint without a socket; try again here.
  if (!socket_) socket_ = std::make_unique<UdpSocket>();
  char* buffer = replyBuffer_->data();
  std::memcpy(buffer, kPrintPacketHeader, kPrintPacketHeaderSize);
  const std::size_t textSize = std::min({text.find('\0'), text.size(), kPrintPacketTextLimit});
  std::memcpy(buffer + kPrintPacketHeaderSize, text.data(), textSize);
  const std::size_t length = kPrintPacketHeaderSize + textSize;
  buffer[length] = '\0';
  replyBufferDirty_ = std::max(replyBufferDirty_, length + 1);
  socket_->SendTo(config_.consoleHost, config_.consolePort, buffer, length + 1);
}

std::uint16_t ControlEndpoint::LocalPort() const { return socket_ ? socket_->LocalPort() : 0; }

}  // namespace rlwt
