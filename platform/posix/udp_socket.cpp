/*
 * Wraps a nonblocking, close-on-exec datagram socket of one family. The constructor creates it,
 * Bind attaches it to ListeningAddress, ReceiveFrom takes one datagram at a time, and the two send
 * calls reach a resolved IPv4 host or the family's loopback address. Every failure that is
 * reported becomes a SocketError whose message has the form "Error N (description) action".
 * DataWaiting checks sockets for readable data without blocking.
 */
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/ipv4_address.h"

namespace rlwt {

namespace {

// Joins the parts, for example error 5 with action "sending" gives "Error 5 (<description>)
// sending".
Bytes ErrorMessage(int error, const Bytes& description, const char* action) {
  return "Error " + std::to_string(error) + " (" + description + ") " + action;
}

void SendDatagram(NativeSocket socket, const sockaddr* destination, socklen_t destinationSize,
                  const char* data, std::size_t size) {
  if (::sendto(socket, data, size, 0, destination, destinationSize) >= 0) return;
  // A full send queue drops the datagram quietly, as UDP may.
  if (errno == EAGAIN || errno == EWOULDBLOCK) return;
  throw SocketError(SocketErrorMessage(errno, "sending"));
}

}  // namespace

// The resolver has error numbers of its own; EAI_SYSTEM means the cause is in errno.
Bytes ResolverErrorMessage(int result, const char* action) {
  if (result == EAI_SYSTEM) return SocketErrorMessage(errno, action);
  // Resolver numbers are not errno values, so their text comes from gai_strerror.
  return ErrorMessage(result, gai_strerror(result), action);
}

Bytes SocketErrorMessage(int error, const char* action) {
  // strerrordesc_np has no "Unknown error" fallback text of its own: it gives nothing.
  const char* description = ::strerrordesc_np(error);
  return ErrorMessage(
      error, description ? Bytes(description) : "Unknown Error " + std::to_string(error), action);
}

UdpSocket::UdpSocket(IpFamily family)
    : family_(family),
      fd_(::socket(family == IpFamily::kIPv6 ? AF_INET6 : AF_INET,
                   SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
  if (fd_ < 0) throw SocketError(SocketErrorMessage(errno, "creating new socket"));
  const int on = 1;
  // IPV6_V6ONLY makes an IPv6 socket carry IPv6 traffic only, never IPv4-mapped addresses.
  if (family == IpFamily::kIPv6 &&
      ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on) != 0) {
    // errno is saved before close, which may change it. The descriptor is closed here because a
    // throwing constructor never runs the destructor.
    const int error = errno;
    ::close(fd_);
    throw SocketError(SocketErrorMessage(error, "creating new socket"));
  }
}

UdpSocket::~UdpSocket() { ::close(fd_); }

void UdpSocket::Bind(std::uint16_t port) {
  const SocketAddress address = ListeningAddress(family_, port);
  if (::bind(fd_, address.Get(), address.size) != 0) {
    throw SocketError(SocketErrorMessage(errno, "Binding Socket"));
  }
}

std::optional<ReceivedDatagram> UdpSocket::ReceiveFrom(char* buffer, std::size_t room) {
  sockaddr_storage sender;  // filled by recvfrom; zeroing its 128 bytes costs every datagram
  socklen_t senderSize = sizeof sender;
  // MSG_TRUNC makes the result the datagram's whole length, so one that did not fit shows.
  const ssize_t length =
      ::recvfrom(fd_, buffer, room, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &senderSize);
  if (length < 0) {
    // An empty queue is not a failure: it returns a datagram marked as not arrived, while other
    // errors give nothing.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return ReceivedDatagram{.arrived = false};
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(length);
  // A datagram larger than the buffer is rejected. For example, with room 512 and 600 bytes sent,
  // length is 600, so nothing is returned; the excess bytes are already lost.
  if (size > room) return std::nullopt;
  ReceivedDatagram received{.size = size};
  SetSender(sender, received);
  return received;
}

void UdpSocket::SendTo(const Bytes& host, std::uint16_t port, const char* data, std::size_t size) {
  // The host is resolved again on each send; only "localhost" skips the look-up.
  const sockaddr_in destination = ResolveIPv4(host, port);
  SendDatagram(fd_, reinterpret_cast<const sockaddr*>(&destination), sizeof destination, data,
               size);
}

void UdpSocket::SendToLoopback(std::uint16_t port, const char* data, std::size_t size) {
  const SocketAddress destination = LoopbackAddress(family_, port);
  SendDatagram(fd_, destination.Get(), destination.size, data, size);
}

bool DataWaiting(std::span<const NativeSocket> sockets) {
  std::array<pollfd, 2> probes{};
  // At most two sockets are probed; any further ones are ignored.
  const std::size_t count = std::min(sockets.size(), probes.size());
  for (std::size_t i = 0; i < count; ++i) probes[i] = {sockets[i], POLLIN, 0};
  // A zero timeout makes poll return at once. A poll error reads as no data waiting.
  if (::poll(probes.data(), count, 0) <= 0) return false;
  return std::any_of(probes.begin(), probes.begin() + static_cast<std::ptrdiff_t>(count),
                     [](const pollfd& probe) { return (probe.revents & POLLIN) != 0; });
}

std::uint16_t UdpSocket::LocalPort() const { return BoundPort(fd_); }

}  // namespace rlwt
