#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/ipv4_address.h"

namespace rlwt {

namespace {

Bytes ErrorMessage(int error, const Bytes& description, const char* action) {
  return "Error " + std::to_string(error) + " (" + description + ") " + action;
}

}  // namespace

// The resolver has error numbers of its own; EAI_SYSTEM means the cause is in errno.
Bytes ResolverErrorMessage(int result, const char* action) {
  if (result == EAI_SYSTEM) return SocketErrorMessage(errno, action);
  return ErrorMessage(result, gai_strerror(result), action);
}

Bytes SocketErrorMessage(int error, const char* action) {
  // strerrordesc_np has no "Unknown error" fallback text of its own: it gives nothing.
  const char* description = ::strerrordesc_np(error);
  return ErrorMessage(
      error, description ? Bytes(description) : "Unknown Error " + std::to_string(error), action);
}

UdpSocket::UdpSocket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
  if (fd_ < 0) throw SocketError(SocketErrorMessage(errno, "creating new socket"));
}

UdpSocket::~UdpSocket() { ::close(fd_); }

void UdpSocket::Bind(std::uint16_t port) {
  const sockaddr_in address = AnyIPv4Address(port);
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw SocketError(SocketErrorMessage(errno, "Binding Socket"));
  }
}

std::optional<ReceivedDatagram> UdpSocket::ReceiveFrom(char* buffer, std::size_t room) {
  sockaddr_in sender{};
  socklen_t senderSize = sizeof sender;
  // MSG_TRUNC makes the result the datagram's whole length, so one that did not fit shows.
  const ssize_t length =
      ::recvfrom(fd_, buffer, room, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &senderSize);
  if (length < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return ReceivedDatagram{0, 0, false};
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(length);
  if (size > room) return std::nullopt;
  return ReceivedDatagram{size, ntohl(sender.sin_addr.s_addr), true};
}

void UdpSocket::SendTo(const Bytes& host, std::uint16_t port, const char* data, std::size_t size) {
  const sockaddr_in destination = ResolveIPv4(host, port);
  if (::sendto(fd_, data, size, 0, reinterpret_cast<const sockaddr*>(&destination),
               sizeof destination) >= 0) {
    return;
  }
  // A full send queue drops the datagram quietly, as UDP may.
  if (errno == EAGAIN || errno == EWOULDBLOCK) return;
  throw SocketError(SocketErrorMessage(errno, "sending"));
}

bool DataWaiting(NativeSocket socket) {
  pollfd probe{socket, POLLIN, 0};
  return ::poll(&probe, 1, 0) == 1 && (probe.revents & POLLIN);
}

std::uint16_t UdpSocket::LocalPort() const { return BoundPort(fd_); }

}  // namespace rlwt
